// GetObjectProperties and GetMultipleObjectProperties.
#include "tests/plantworkspace.h"

namespace test::plant {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;

// The first rows, as many as there are values.
std::string Properties(const Strings& values)
{
    // Values are paired with names by position, so rows can be left out only at the end, and more
    // than eleven values would read past the names. Ten values stop at In Scope.
    const Strings names = {"Name",       "DisplayName",  "OID",        "Class",    "Has Clones",    "Is Locked",
                           "Lock Owner", "Claim Status", "Claimed By", "In Scope", "Governing Case"};
    std::string xml = "<Properties>";
    for (size_t i = 0; i < values.size(); ++i)
        xml += R"(<Property DataType="String" Name=")" + names[i] + R"(" Value=")" + values[i] + R"("/>)";
    return xml + "</Properties>";
}

std::string Pump()
{
    return Properties(
        {"Pump", "P-101", "10", "Centrifugal pump", "True", "True", "ann", "Shared", "Ann; Bob", "Yes", "Winter"});
}

std::string Component(const std::string& id, const std::string& claim = "None")
{
    return Properties({"Component", "C-" + id, id, "Machine part", "False", "False", "", claim, "", "No", "Base"});
}

std::string List(const std::string& objects)
{
    return "<ObjectProperties>" + objects + "</ObjectProperties>";
}

TEST(ObjectProperties, AreElevenTypedRows)
{
    const Service s(Plant());
    const Outcome outcome = s.Run("GetObjectProperties", "<GetObjectProperties OID='10'/>");
    EXPECT_TRUE(Answers(outcome, Pump()));
    // The text of the answer cannot show types, but the writer's calls do: the OID goes out as a
    // number, a flag as the text True.
    EXPECT_THAT(outcome.writerCalls, IsSupersetOf({"Add(Value, I4:10)", "Add(Value, BSTR:True)",
                                                   "WriteElement(Property, null)", "EndElement(Properties)"}));
    // ElementsAre fixes the order as well as the calls. The class is read twice, for Name and for
    // Class, and the claim information is asked for with true before the claimants and with false
    // after them.
    EXPECT_THAT(CallsWith(outcome.hostCalls, "KMObject::"),
                ElementsAre("KMObject::GetClass()", "KMObject::GetName(BOOL:false)", "KMObject::GetClass()",
                            "KMObject::HasClones()", "KMObject::GetLockOwner()", "KMObject::GetClaimInfo(BOOL:true)",
                            "KMObject::GetClaimants()", "KMObject::GetClaimInfo(BOOL:false)",
                            "KMObject::GetGoverningCase()"));
}

TEST(ObjectProperties, BothRequestsTakeAList)
{
    const Service s(Plant());
    for (const std::string name : {"GetObjectProperties", "GetMultipleObjectProperties"}) {
        // Object 11 is named in each request but is in no answer: a list, even one of separators
        // alone, takes the place of OID.
        const auto request = [&](const char* ids) { return '<' + name + " OID='11' MultipleOIDs='" + ids + "'/>"; };
        // Commas and blanks both part the ids, and gaps are passed over. Order and repeats are
        // kept, so 10 is answered twice. 23abc counts as 23, while xyz and 99 leave no trace in
        // the answer.
        s.Check(name, {{request("22, 10,,21 10"),
                        List(Component("22", "Unknown") + Pump() + Component("21", "Connectivity") + Pump())},
                       {request("23abc,xyz,99,24"), List(Component("23") + Component("24"))},
                       {request(" , "), List("")}});
    }
}

TEST(ObjectProperties, AnEmptyListMeansTheOneObjectOrAFailure)
{
    const Service s(Plant());
    s.Check("GetObjectProperties", {{"<GetObjectProperties OID='10' MultipleOIDs=''/>", Pump()}});
    for (const char* request : {"<GetMultipleObjectProperties/>", "<GetMultipleObjectProperties MultipleOIDs=''/>"}) {
        const Outcome outcome = s.Run("GetMultipleObjectProperties", request);
        EXPECT_TRUE(Fails(outcome, E_FAIL, "No item provided for properties display"));
        EXPECT_EQ(outcome.text, "");
    }
}

TEST(ObjectProperties, ADeletedObjectShowsOnlyInTheJournal)
{
    const Service s("<Setting Key='TraceLevel::JournalTrace' Value='yes'/>" + Plant());
    const Outcome outcome = s.Run("GetObjectProperties", "<GetObjectProperties OID='99'/>");
    EXPECT_TRUE(Answers(outcome, ""));
    EXPECT_THAT(outcome.reported, IsEmpty());
    EXPECT_THAT(host::TakeJournal(), testing::Contains(HasSubstr(itemIsGone)));
}

TEST(ObjectProperties, AnObjectThatFailsPartWayIsEndedBeforeTheNext)
{
    const Strings rows = {"Component", "C-23", "23", "Machine part", "False", "False", "", "None", "", "No"};
    // The number is how many rows of object 23 are written before the call fails. GetClaimInfo has
    // 7, Name to Lock Owner; GetGoverningCase has 10, which is why the rows above stop at In
    // Scope.
    const std::pair<const char*, int> cases[] = {
        {"KMQAttributeSet::Add", 0},        {"KMQResponse::WriteElement", 0}, {"KMQAttributeSet::Clear", 1},
        {"KMObject::GetName", 1},           {"KMObject::HasClones", 4},       {"KMObject::GetLockOwner", 5},
        {"KMObject::GetClaimInfo", 7},      {"KMObject::GetClaimants", 8},    {"KMObject::GetGoverningCase", 10},
        {"KMObjectStore::GetCaseName", 10},
    };
    const Service s(Plant());
    for (const auto& [call, written] : cases) {
        SCOPED_TRACE(call);
        // The fault hits the first such call only, which falls to object 23, so the pump after it
        // must come out whole.
        Gate().Fail(call, fault, 1);
        s.Check("GetMultipleObjectProperties", {{"<GetMultipleObjectProperties MultipleOIDs='23,10'/>",
                                                 List(Properties({rows.begin(), rows.begin() + written}) + Pump())}});
    }
}

TEST(ObjectProperties, WhatHasNoNameIsWrittenEmpty)
{
    const Service s(Plant());
    // This fault meets every GetClass call, so both Name and Class are empty. The next one meets
    // only the first claimant, whose place before the separator stays.
    Gate().Fail("KMObject::GetClass");
    Gate().Fail("KMClaimant::GetName", fault, 1);
    s.Check("GetObjectProperties",
            {{"<GetObjectProperties OID='10'/>",
              Properties({"", "P-101", "10", "", "True", "True", "ann", "Shared", "; Bob", "Yes", "Winter"})}});
}

TEST(ObjectProperties, AListThatCannotBeWrittenFails)
{
    // Object 99 does not exist, so the list stays empty and the calls that fail belong to the
    // ObjectProperties element itself. A failure within one object would not fail the request.
    const std::string request = "<GetObjectProperties MultipleOIDs='99'/>";
    ExpectFailuresPassedOn(Plant(), "GetObjectProperties", request,
                           {"KMQResponse::StartElement", "KMQResponse::EndElement"});
}

} // namespace
} // namespace test::plant
