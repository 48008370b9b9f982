// The four requests about open enumerations.
#include "tests/plantworkspace.h"

namespace test::plant {
namespace {

using testing::ElementsAre;

const std::string privilege = "Modify Open Enumeration Options";
const std::string listAll = "GetAllOpenEnumerations";
const std::string add = "AddOpenEnumerationOption";
const std::string modify = "ModifyOpenEnumerationOption";
const std::string query = "QueryEnumerationOptionUsage";

std::string Addition(const std::string& enumeration = "eMaterial")
{
    return "<AddOpenEnumerationOption EnumerationName='" + enumeration + "' NewOption='Brass'/>";
}

std::string Replacement(const std::string& enumeration = "eMaterial")
{
    return "<ModifyOpenEnumerationOption EnumerationName='" + enumeration
           + "' OptionToReplace='Alloy' ReplacementOption='Bronze'/>";
}

// Steel is no extension and comes first; the extensions follow in the order given, which is the
// order the host must keep.
std::string Materials(const Strings& extensions)
{
    std::string xml = R"(<Enumeration Name="eMaterial"><EnumOptions Option="Steel" IsExtension="false"/>)";
    for (const std::string& option : extensions)
        xml += R"(<EnumOptions Option=")" + option + R"(" IsExtension="true"/>)";
    return xml + "</Enumeration>";
}

std::string List(const std::string& mayModify, const std::string& enumerations)
{
    return R"(<OpenEnumerations ModifyEnumerations=")" + mayModify + R"(">)" + enumerations + "</OpenEnumerations>";
}

TEST(OpenEnumerations, AreListedWithoutClosedOnesAndComponentNames)
{
    // The first three are left out whatever the case of their letters, yet eComponentNames is
    // listed, so a name is not dropped just for ending in ComponentNames.
    const Service s(User(privilege) + Plant() + R"(<Enumeration Name="EALLCOMPONENTNAMES"/>
        <Enumeration Name="eUOComponentNames"/><Enumeration Name="edisplaycomponentnames"/>
        <Enumeration Name="eComponentNames"/>)");
    const std::string empty = R"(<Enumeration Name="eComponentNames"/>)";
    const Outcome outcome = s.Run(listAll);
    EXPECT_TRUE(Answers(outcome, List("true", Materials({"Alloy"}) + empty)));
    EXPECT_THAT(outcome.writerCalls,
                testing::IsSupersetOf({"Add(ModifyEnumerations, BOOL:true)", "Add(IsExtension, BOOL:false)"}));
    EXPECT_THAT(CallsWith(outcome.writerCalls, "End"),
                ElementsAre("EndElement(null)", "EndElement(null)", "End()", "End()"));

    // Without eMaterial, the first enumeration, the listing goes on to the next. A count that
    // cannot be read is taken as none and the request still succeeds, whereas a GetEnumeration
    // that fails also fails the request.
    Gate().GiveNothing("KMClassStore::GetEnumeration", 1);
    s.Check(listAll, {{"", List("true", empty)}});
    Gate().Fail("KMClassStore::GetEnumerationCount");
    s.Check(listAll, {{"", List("true", "")}});
}

TEST(OpenEnumerations, AChangeAnswersTheNewOptions)
{
    const Service s(User(privilege) + Plant());
    // Both changes run on the same service, so the second starts from Alloy and Brass. Bronze
    // takes the place of Alloy, ahead of Brass, instead of going to the end.
    s.Check(add, {{Addition(), Materials({"Alloy", "Brass"})}});
    s.Check(modify, {{Replacement(), Materials({"Bronze", "Brass"})}});
    EXPECT_THAT(s.Options("eMaterial"), ElementsAre("Steel", "Bronze", "Brass"));

    s.Check(add, {{Addition("eColour"), E_INVALIDARG, "Could not find enumeration eColour"}});
    s.Check(modify, {{Replacement("eColour"), E_INVALIDARG, "Could not find enumeration eColour"}});
}

TEST(OpenEnumerations, AChangeNeedsThePrivilege)
{
    const std::string refusal = "You need the privilege '" + privilege + "' to change the options of an enumeration.";
    // One user has a different privilege, and the second workspace names no user at all. Both are
    // refused a change but may still list, with ModifyEnumerations false and Alloy untouched.
    for (const std::string& user : {User("Modify View Attributes"), std::string()}) {
        const Service s(user + Plant());
        s.Check(add, {{Addition(), E_ACCESSDENIED, refusal}});
        s.Check(modify, {{Replacement(), E_ACCESSDENIED, refusal}});
        s.Check(listAll, {{"", List("false", Materials({"Alloy"}))}});
    }
}

// eSeal is closed, and holds the one option Dry.
const std::string sealAddition = "<AddOpenEnumerationOption EnumerationName='eSeal' NewOption='Wet'/>";
// Dry is an option of eSeal, so the refusal cannot come from a missing option to replace.
const std::string sealReplacement =
    "<ModifyOpenEnumerationOption EnumerationName='eSeal' OptionToReplace='Dry' ReplacementOption='Wet'/>";

TEST(OpenEnumerations, AClosedOneKeepsItsOptions)
{
    const std::string closed = "Enumeration 'eSeal' is closed, so its options cannot be changed.";
    const Service s(User(privilege) + Plant());
    const std::string before = s.Snapshot();
    s.Check(add, {{sealAddition, E_INVALIDARG, closed}});
    s.Check(modify, {{sealReplacement, E_INVALIDARG, closed}});
    EXPECT_THAT(s.Options("eSeal"), ElementsAre("Dry"));
    EXPECT_EQ(s.Snapshot(), before);
    s.Check(listAll, {{"", List("true", Materials({"Alloy"}))}});
}

TEST(OpenEnumerations, ThePrivilegeIsAskedForBeforeAClosedOneIsRefused)
{
    const std::string refusal = "You need the privilege '" + privilege + "' to change the options of an enumeration.";
    // This user lacks the privilege and eSeal is closed, so both refusals apply. E_ACCESSDENIED
    // must win over the E_INVALIDARG that a user with the privilege gets.
    const Service s(User() + Plant());
    const std::string before = s.Snapshot();
    s.Check(add, {{sealAddition, E_ACCESSDENIED, refusal}});
    s.Check(modify, {{sealReplacement, E_ACCESSDENIED, refusal}});
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(OpenEnumerations, PassOnTheHostsFailures)
{
    const std::string workspace = User(privilege) + Plant();
    ExpectFailuresPassedOn(workspace, listAll, "",
                           {"KMHostContext::GetCurrentUser", "KMUser::HasPrivilege", "KMClassStore::GetEnumeration",
                            "KMEnumeration::IsClosed", "KMEnumeration::GetName", "KMEnumeration::GetOptions",
                            "KMEnumeration::IsExtension", "KMQResponse::EndElement", "KMQResponse::End"});
    // An attribute that cannot be added does not fail the listing, unlike an element that cannot
    // be ended.
    ExpectFailuresIgnored(workspace, listAll, "", {"KMQAttributeSet::Add"});
    ExpectFailuresPassedOn(workspace, add, Addition(),
                           {"KMClassStore::FindEnumeration", "KMEnumeration::IsClosed", "KMEnumeration::AddOption",
                            "KMEnumeration::GetOptions"});
    ExpectFailuresPassedOn(workspace, modify, Replacement(),
                           {"KMEnumeration::IsClosed", "KMEnumeration::ReplaceOption"});
}

// Each attribute serves the search differently: SubFolders and Items hold owned objects, Shell has
// one value for all cases, Linings has positions and values for each case, and Remark is text that
// may spell an option without using it.
std::string Vessels(const std::string& objects)
{
    return R"(
        <Case Id="1" Name="Base"/><Case Id="2" Name="Winter"/>
        <Enumeration Name="eMaterial"><Option Text="Steel"/><Option Text="Alloy"/></Enumeration>
        <Class Name="Vessel">
          <Attribute Name="SubFolders" Type="Object" Vector="1"/>
          <Attribute Name="Items" Type="Object" Vector="1"/>
          <Attribute Name="Shell" Type="Enum" Enumeration="eMaterial" CaseFixed="1"/>
          <Attribute Name="Linings" Type="Enum" Enumeration="eMaterial" Vector="1"/>
          <Attribute Name="Remark" Type="String"/>
        </Class>)"
           + objects;
}

// Vessel 3 lies in 2, which lies in 1.
const std::string site = Vessels(R"(
    <Object Id="1" Class="Vessel" Name="Site">
      <Value Name="SubFolders" Data="2"/><Value Name="Shell" Data="Steel"/><Value Name="Remark" Data="Alloy"/>
    </Object>
    <Object Id="2" Class="Vessel" Name="Area"><Value Name="Items" Data="3"/></Object>
    <Object Id="3" Class="Vessel" Name="V-1" Cases="1,2">
      <Value Name="Linings" Data="Alloy"/><Value Name="Linings"/><Value Name="Linings" Data="ALLOY"/>
      <Value Name="Linings" Case="2" Data="Steel"/>
    </Object>)");

std::string Query(const std::string& option, const std::string& enumeration = "eMaterial")
{
    return "<QueryEnumerationOptionUsage EnumerationName='" + enumeration + "' Option='" + option + "'/>";
}

std::string Usage(const Strings& uses)
{
    std::string xml = "<EnumerationUsage>";
    for (const std::string& use : uses)
        xml += R"(<Usage UsedBy=")" + use + R"("/>)";
    return xml + "</EnumerationUsage>";
}

TEST(OptionUsage, NamesEachUseWithItsOwnersNearestFirst)
{
    // The path starts at the nearest owner: V-1 stands in the Items of Area, and Area in the
    // SubFolders of Site. Each owner is followed by its attribute that holds the object below, and
    // the object in question comes last with the attribute that uses the option.
    const std::string path = "Area: Items: Site: SubFolders: V-1: Linings";
    const std::string fixed = " for case fixed attribute ";
    const Service s(site);
    // Positions count from 1 and include the unset value, so ALLOY is at 3, and it matches alloy
    // without regard to case. Site's Remark is Alloy too, but is no enumeration. An unknown
    // enumeration and an empty Option find nothing, while a request without Option finds the
    // values that are not set: the Shell of 2 and 3, and position 2 of Linings.
    s.Check(query, {{Query("alloy"), Usage({path + "(1) for case Base", path + "(3) for case Base"})},
                    {Query("Steel"), Usage({"Site: Shell" + fixed, path + "(1) for case Winter"})},
                    {Query("Steel", "eColour"), Usage({})},
                    {Query(""), Usage({})},
                    {"<QueryEnumerationOptionUsage EnumerationName='eMaterial'/>",
                     Usage({"Site: SubFolders: Area: Shell" + fixed,
                            "Area: Items: Site: SubFolders: V-1: Shell" + fixed, path + "(2) for case Base"})}});
    EXPECT_THAT(CallsWith(s.Run(query, Query("Steel")).hostCalls, "KMObject::GetName"),
                testing::Each("KMObject::GetName(BOOL:true)"));
}

TEST(OptionUsage, AnIncompleteSearchFails)
{
    // A call that fails on the way, from listing the objects to reading an owner, must fail the
    // request, since a shortened answer would make the option look less used than it is.
    ExpectFailuresPassedOn(site, query, Query("Alloy"),
                           {"KMClassStore::FindEnumeration", "KMObjectStore::GetAllObjects", "IEnumVARIANT::Next",
                            "KMObject::GetAttributesUsingEnumeration", "KMAttribute::GetCount", "KMAttribute::GetValue",
                            "KMAttribute::GetName", "KMObject::GetOwner", "KMObject::GetOwnerAttribute",
                            "KMAttributeDefinition::IsCaseFixed", "KMAttribute::GetCaseId",
                            "KMObjectStore::GetCaseName", "KMQResponse::WriteElement"});
    ExpectFailuresIgnored(site, query, Query("Alloy"), {"KMAttribute::IsVector"});
}

TEST(OptionUsage, PassesOverWhatTheHostDoesNotGive)
{
    const Service s(site);
    // The first object, Site, is not handed out, so its own Shell is missing although it is still
    // named as an owner of V-1. An owner attribute that is not given leaves its place blank
    // between the colons.
    Gate().GiveNothing("IEnumVARIANT::Next", 1);
    Gate().GiveNothing("KMObject::GetOwnerAttribute");
    s.Check(query, {{Query("Steel"), Usage({"Area: : Site: : V-1: Linings(1) for case Winter"})}});
    Gate().GiveNothing("KMObjectStore::GetAllObjects");
    s.Check(query, {{Query("Steel"), Usage({})}});
}

TEST(OptionUsage, FollowsALongLineOfOwnersButNoCycle)
{
    const auto owning = [](long id, long owned) {
        return "<Object Id='" + std::to_string(id) + "' Class='Vessel' Name='V'><Value Name='Shell' Data='Steel'/>"
               + "<Value Name='Items' Data='" + std::to_string(owned) + "'/></Object>";
    };
    // Only 501 has Steel; the 500 objects above it leave Shell unset. So there is one use, and its
    // path names 500 owners, from 500 up to 1.
    std::string chain = "<Object Id='501' Class='Vessel' Name='V'><Value Name='Shell' Data='Steel'/></Object>";
    std::string path;
    for (long id = 500; id > 0; --id) {
        chain += "\n<Object Id='" + std::to_string(id) + "' Class='Vessel' Name='A'><Value Name='Items' Data='"
                 + std::to_string(id + 1) + "'/></Object>";
        path += "A: Items: ";
    }
    Service(Vessels(chain)).Check(query, {{Query("Steel"), Usage({path + "V: Shell for case fixed attribute "})}});
    // 1 owns 2 and 2 owns 1, so the way up from either never reaches a top. The request has to
    // notice this and fail instead of looping.
    Service(Vessels(owning(1, 2) + owning(2, 1)))
        .Check(query, {{Query("Steel"), E_FAIL, "The workspace has a cycle: an object contains itself."}});
}

TEST(OptionUsage, IsLinearAndHoldsOneObjectAtATime)
{
    const auto measure = [](long count) {
        std::string objects;
        for (long id = 1; id <= count; ++id)
            objects +=
                "<Object Id='" + std::to_string(id) + "' Class='Vessel'><Value Name='Shell' Data='Steel'/></Object>\n";
        const Service s(Vessels(objects));
        // The peak is reset once the workspace stands, so that it covers the request alone.
        host::LiveObject::ResetPeak();
        const Outcome outcome = s.Run(query, Query("Steel"));
        // Every object is a use, so a search that stopped early could not pass for a cheap one.
        EXPECT_EQ(std::ssize(CallsWith(outcome.writerCalls, "UsedBy")), count);
        return std::pair(outcome.hostCalls.size(), host::LiveObject::Peak());
    };
    const auto [fewCalls, fewHeld] = measure(10);
    const auto [manyCalls, manyHeld] = measure(1000);
    // The second run has 100 times the objects. With a fixed calls and b more for each object, a +
    // 1000b stays within 100a + 1000b. One call for each pair of objects would make 1,000,000
    // against a limit of 10,000.
    EXPECT_LE(manyCalls, 100 * fewCalls);
    EXPECT_EQ(manyHeld, fewHeld);
}

} // namespace
} // namespace test::plant
