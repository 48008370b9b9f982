// The attribute view requests: which objects, cases and attributes they write, and what a failure leaves behind.
#include "tests/support/service.h"

namespace test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Tests that loop over both names give each request a list of ids, because with a list the two
// must answer alike; they differ only where the list is missing or empty.
const std::string single = "GetObjectAttributes";
const std::string multiple = "GetMultipleObjectAttributes";

// Pump 5 has a value for each attribute of its class, 7 has only a tag and 9 has nothing. No
// object has the id 6, so tests use it for one that is gone. References lead from 5 through Motor
// to 20 and on through Cable to 22, while 21 has no cable, so a path can reach its end or break
// off on the way. Base is the only case, so AllCases alone writes one case per object.
const std::string plant = R"(
    <Setting Key="TraceLevel::JournalTrace" Value="yes"/>
    <Case Id="1" Name="Base"/>
    <Class Name="Pump" Display="Centrifugal pump">
      <Attribute Name="Tag" Type="String"/>
      <Attribute Name="Motor" Type="Object" Class="Motor"/>
      <Attribute Name="Spares" Type="Object" Class="Motor" Vector="1"/>
      <Attribute Name="Notes" Type="String" Vector="1"/>
    </Class>
    <Class Name="Motor">
      <Attribute Name="Tag" Type="String"/>
      <Attribute Name="Maker" Type="String"/>
      <Attribute Name="Old" Type="String" Description="Deprecated"/>
      <Attribute Name="Cable" Type="Object" Class="Motor"/>
    </Class>
    <ClassView Name="Duty"><Attribute Name="Label" Source="Tag"/><Attribute Name="Remarks" Source="Notes"/></ClassView>
    <Object Id="5" Class="Pump">
      <Value Name="Tag" Data="P5"/><Value Name="Motor" Data="20"/>
      <Value Name="Spares" Data="21"/><Value Name="Spares" Data="22"/>
      <Value Name="Notes" Data="a"/><Value Name="Notes" Data="b"/>
    </Object>
    <Object Id="7" Class="Pump"><Value Name="Tag" Data="P7"/></Object>
    <Object Id="9" Class="Pump"/>
    <Object Id="20" Class="Motor" Name="Main">
      <Value Name="Tag" Data="M20"/><Value Name="Maker" Data="Acme"/><Value Name="Cable" Data="22"/>
    </Object>
    <Object Id="21" Class="Motor"><Value Name="Tag" Data="M21"/></Object>
    <Object Id="22" Class="Motor"><Value Name="Tag" Data="M22"/></Object>)";

// Without a view the element carries the display name of the class and an empty View. Pass the
// expected case elements in cases; left empty, it stands for a request that names no case.
std::string Pump(long id, const std::string& cases = {})
{
    return R"(<Attributes OID=")" + std::to_string(id)
           + R"(" Class="Pump" ClassDisplayName="Centrifugal pump" View="" UnitSet="">)" + cases + "</Attributes>";
}

// With a view the class name itself takes the place of the display name, so ClassDisplayName is
// Pump here and not Centrifugal pump.
std::string ViewedPump(long id, const std::string& cases = {})
{
    return R"(<Attributes OID=")" + std::to_string(id)
           + R"(" Class="Pump" ClassDisplayName="Pump" View="Duty" UnitSet="">)" + cases + "</Attributes>";
}

std::string List(const std::string& objects)
{
    return "<ObjectAttributes>" + objects + "</ObjectAttributes>";
}

// Base is the governing case of the objects in the plant workspace, hence the fixed Governing
// attribute.
std::string BaseCase(const std::string& attributes = {})
{
    return R"(<Case Name="Base" Local="false" Governing="true">)" + attributes + "</Case>";
}

// An attribute written from the class carries neither ParentView nor UnitSet, unlike those that
// Label and Remarks build for a view. For a dotted path, name is the whole path as requested.
std::string Text(const std::string& name, const std::string& value)
{
    return R"(<Attribute Name=")" + name + R"(" DataType="String" Multiplicity="1"><String Data=")" + value
           + R"(" IsSet="true"/></Attribute>)";
}

// The view's name for the pump's Tag. The leaf is passed in whole so that a test can expect an
// unset string, or none at all after a failure.
std::string Label(const std::string& leaf)
{
    return R"(<Attribute Name="Label" DataType="String" ParentView="Duty" UnitSet="" Multiplicity="1">)" + leaf
           + "</Attribute>";
}

// The view's name for the pump's Notes, a vector attribute, hence Multiplicity n. An unset one
// still holds a vector, with a count of 0.
std::string Remarks(const std::string& vector)
{
    return R"(<Attribute Name="Remarks" DataType="String" ParentView="Duty" UnitSet="" Multiplicity="n">)" + vector
           + "</Attribute>";
}

// The request is quoted with single quotes, so options must be whole attributes quoted the same
// way, such as AllCases='true', and ids must not contain a single quote.
std::string ListRequest(const std::string& ids, const std::string& options, const std::string& children = {})
{
    return "<Attributes MultipleOIDs='" + ids + "' " + options + '>' + children + "</Attributes>";
}

// Joins the pieces so that a search need not know where one entry ends. It also takes them out of
// the journal, so a second call sees only what was traced since the first.
std::string JournalText()
{
    std::string text;
    for (const std::string& piece : host::TakeJournal())
        text += piece;
    return text;
}

TEST(ObjectAttributes, WritesTheObjectsOfAListInItsOrder)
{
    const Service s(plant);
    for (const std::string& name : {single, multiple}) {
        // Commas and blanks both separate ids and empty entries are dropped, so '9, 5,,7 9' gives
        // 9, 5, 7 and 9 again: a repeated id is written twice. A list that is not empty wins over
        // OID. Of '5,6,abc,+7x' only 5 and 7 remain, since 6 does not exist, abc gives no object
        // and +7x is read as 7. A list of separators alone is still a list and gives an empty list
        // element.
        s.Check(name, {
                          {"<Attributes MultipleOIDs='9, 5,,7 9'/>", List(Pump(9) + Pump(5) + Pump(7) + Pump(9))},
                          {"<Attributes OID='5' MultipleOIDs='7'/>", List(Pump(7))},
                          {"<Attributes MultipleOIDs='5,6,abc,+7x'/>", List(Pump(5) + Pump(7))},
                          {"<Attributes MultipleOIDs=' , '/>", List("")},
                          // A token of other white space is an id of its own, which the next does not lend its number.
                          {"<Attributes MultipleOIDs='&#9; 5,&#xA0; 7'/>", List(Pump(5) + Pump(7))},
                      });
    }
}

TEST(ObjectAttributes, OnlyTheSingleRequestDoesWithoutAList)
{
    const Service s(plant);
    // Without a list the answer is the bare Attributes element, with no list element around it. An
    // empty MultipleOIDs counts as no list, so OID is used.
    s.Check(single, {{"<Attributes OID='5'/>", Pump(5)}, {"<Attributes OID='7' MultipleOIDs=''/>", Pump(7)}});
    // A missing OID is read as 0 and the host is still asked for that object.
    EXPECT_THAT(s.Run(single, "<Attributes/>").hostCalls, Contains("KMObjectStore::GetObject(0)"));

    for (const char* request : {"<Attributes OID='5'/>", "<Attributes MultipleOIDs=''/>"}) {
        const Outcome outcome = s.Run(multiple, request);
        EXPECT_TRUE(Fails(outcome, E_FAIL, "No item provided for attributes display"));
        // The answer is begun before the list is found missing, and End() is not called after the
        // failure. The error that is reported is the one the request returns.
        EXPECT_THAT(outcome.writerCalls, ElementsAre("Begin()"));
        EXPECT_THAT(outcome.reported, ElementsAre(outcome.error));
    }
}

TEST(ObjectAttributes, FailsForAWrongRootOrAWriterThatRefusesTheList)
{
    const Service s(plant);
    EXPECT_EQ(s.Run(single, "<CaseOrder/>").hr, E_INVALIDARG);

    // The only id is 6, which writes no element of its own, so the start and end that fail here
    // are those of the list element. Its failures fail the request, unlike those inside one
    // object.
    for (const char* call : {"KMQResponse::StartElement", "KMQResponse::EndElement"}) {
        // Clears the failure set in the previous round, which would otherwise stop the request
        // before the end of the list element is reached.
        Gate().Reset();
        Gate().Fail(call, {E_UNEXPECTED, "The writer is full"});
        s.Check(multiple, {{"<Attributes MultipleOIDs='6'/>", E_UNEXPECTED, "The writer is full"}});
    }
}

TEST(ObjectAttributes, AnObjectThatIsGoneOrHasNoClassFailsInTheJournalOnly)
{
    const Service s(plant);
    const Outcome gone = s.Run(single, "<Attributes OID='6'/>");
    EXPECT_TRUE(Answers(gone, ""));
    // The request succeeds with an empty answer: it is begun and ended as usual, nothing is
    // reported to the caller, and the journal is the only trace of the missing object.
    EXPECT_THAT(gone.writerCalls, ElementsAre("Begin()", "End()"));
    EXPECT_THAT(gone.reported, IsEmpty());
    EXPECT_THAT(JournalText(), HasSubstr(NoLongerExists("This item") + R"(" HR="E_FAIL")"));

    // The first GetClass call belongs to object 5, so 5 is left out without even an empty element,
    // and 7 is written as if nothing had happened. The second request checks the same for a view
    // and a call that fails instead of giving nothing.
    Gate().GiveNothing("KMObject::GetClass", 1);
    s.Check(multiple, {{"<Attributes MultipleOIDs='5,7'/>", List(Pump(7))}});
    EXPECT_THAT(JournalText(), HasSubstr(R"(HR="E_POINTER")"));

    Gate().Fail("KMObject::GetClass", {}, 1);
    s.Check(multiple, {{"<Attributes MultipleOIDs='5,7' ClassView='Duty'/>", List(ViewedPump(7))}});
    EXPECT_THAT(JournalText(), HasSubstr(R"(HR="E_POINTER")"));
}

TEST(ObjectAttributes, AFailedObjectKeepsWhatWasWrittenAndIsClosed)
{
    const Service s(plant);
    const std::string firstNote = R"(<Vector Count="2"><String Data="a" IsSet="true" Index="1"/></Vector>)";

    // The third value read is the second note: Tag is the first, note a the second, note b the
    // third. The vector has already been started with Count 2, so that count stays although only
    // one string follows.
    Gate().Fail("KMAttribute::GetValue", {}, 3);
    const std::string notes =
        R"(<Attribute Name="Notes" DataType="String" Multiplicity="n">)" + firstNote + "</Attribute>";
    // CaseName writes Base once and AllCases writes it again, as object 7 shows. Object 5 has it
    // only once because its failure in the first ends the object; the open elements are closed, so
    // that 7 lands beside 5 and not inside it.
    s.Check(multiple,
            {{"<Attributes MultipleOIDs='5,7' CaseName='Base' AllCases='true' SpecificAttributes='Tag,Notes'/>",
              List(Pump(5, BaseCase(Text("Tag", "P5") + notes))
                   + Pump(7, BaseCase(Text("Tag", "P7")) + BaseCase(Text("Tag", "P7"))))}});

    // The same count through the view: Label is the first read, the notes the second and third.
    // Object 9 then shows how unset values look in a view.
    Gate().Fail("KMViewAttribute::GetValue", {}, 3);
    s.Check(
        multiple,
        {{"<Attributes MultipleOIDs='5,9' CaseName='Base' ClassView='Duty'/>",
          List(ViewedPump(5, BaseCase(Label(R"(<String Data="P5" IsSet="true"/>)") + Remarks(firstNote)))
               + ViewedPump(9, BaseCase(Label(R"(<String IsSet="false"/>)") + Remarks(R"(<Vector Count="0"/>)"))))}});
}

TEST(ObjectAttributes, AFailedSingleValueOfAViewCostsOnlyItsLeaf)
{
    const Service s(plant);
    for (const char* call : {"KMViewAttribute::GetValue", "KMQResponse::WriteElement"}) {
        // The first value read and the first WriteElement call both belong to the Label string.
        // Its attribute element stays, empty, and Remarks is still written, whereas a failure
        // inside a vector ends the whole object.
        Gate().Fail(call, {}, 1);
        s.Check(single, {{"<Attributes OID='7' CaseName='Base' ClassView='Duty'/>",
                          ViewedPump(7, BaseCase(Label("") + Remarks(R"(<Vector Count="0"/>)")))}});
    }
}

// Fails each host call made for object 5 in turn and checks that 7 comes out the same each time.
// Since 5 stands first in the list, call n of the run over 5,7 is the same call as n in a run over
// 5 alone.
TEST(ObjectAttributes, NoFailureInAnObjectReachesTheNext)
{
    const Service s(plant);
    for (const std::string options : {"", "ClassView='Duty'", "SpecificAttributes='Motor,Motor.Tag'"}) {
        const auto run = [&](const std::string& ids) {
            return s.Run(multiple, ListRequest(ids, "AllCases='true' " + options));
        };
        Gate().Reset();
        // Cutting off the start tag of the list leaves the element of 7 and the closing tag of the
        // list, which is what each answer must end with whatever became of 5.
        const std::string next = NormalXml(run("7").text).substr(std::string_view("<ObjectAttributes>").size());
        run("5");
        // Calls are numbered from one when they are made to fail, but the recorded ones are
        // indexed from zero, hence n - 1 in the trace below.
        const std::vector<host::RecordedCall> calls = Gate().Calls();

        // The first three calls and the last two are the request's.
        for (size_t n = 4; n <= calls.size() - 2; ++n) {
            SCOPED_TRACE(options + ' ' + calls[n - 1].Text());
            Gate().Reset();
            Gate().FailNth(n);
            const Outcome outcome = run("5,7");
            // Without this check a call number that is no longer reached would let the round pass
            // without testing anything.
            EXPECT_TRUE(Gate().HasFired());
            EXPECT_EQ(outcome.hr, S_OK);
            EXPECT_THAT(NormalXml(outcome.text), testing::EndsWith(next));
        }
    }
}

TEST(ObjectAttributes, AnElementThatCannotBeEndedStopsOnlyAList)
{
    const Service s(plant);
    // The failure stays in place for both requests. The single one ignores it and answers in full;
    // the list gives up after object 5, and 7 is not even fetched.
    Gate().Fail("KMQResponse::EndElement", {E_UNEXPECTED, "The writer is full"});
    s.Check(single, {{"<Attributes OID='5'/>", Pump(5)}});

    const Outcome list = s.Run(multiple, "<Attributes MultipleOIDs='5,7'/>");
    EXPECT_TRUE(Fails(list, E_UNEXPECTED, "The writer is full"));
    EXPECT_THAT(list.hostCalls, Not(Contains("KMObjectStore::GetObject(7)")));
}

// Compares a list of 10 objects with one of 1000 in the same workspace, by the number of host
// calls and by the most host objects alive at once.
TEST(ObjectAttributes, HoldsOneObjectAtATimeAndWorksInProportion)
{
    std::string workspace = plant;
    for (int id = 100; id < 1100; ++id) {
        workspace += "<Object Class='Pump' Id='" + std::to_string(id)
                     + "'><Value Name='Tag' Data='P'/><Value Name='Notes' Data='a'/></Object>\n";
    }
    const Service s(workspace);
    // Only the number of calls matters here, not their texts.
    Gate().Record(false);

    for (const std::string options : {"", "ClassView='Duty'", "SpecificAttributes='Tag,Motor.Tag'"}) {
        const auto measure = [&](int count) {
            // The list opens with a comma and each id adds another, which does no harm because
            // empty entries are dropped.
            std::string request = "<Attributes AllCases='true' AllAttributes='true' " + options + " MultipleOIDs=',";
            for (int id = 100; id < 100 + count; ++id)
                request += std::to_string(id) + ',';
            // The peak must start afresh for each measurement, or the second would inherit that of
            // the first.
            host::LiveObject::ResetPeak();
            // The last id is 99 + count, 109 for ten objects. Finding it in the answer shows that
            // the list was worked through to its end, so that the numbers can be compared.
            EXPECT_THAT(s.Run(multiple, request + "'/>").text, HasSubstr('"' + std::to_string(99 + count) + '"'));
            return std::pair(Gate().Count(), host::LiveObject::Peak());
        };
        const auto [fewCalls, fewHeld] = measure(10);
        const auto [manyCalls, manyHeld] = measure(1000);
        // With f calls for the request and p for each object, 10 objects take f + 10p and 1000
        // take f + 1000p, which is below a hundred times the first. Calls that grew faster than
        // the list would break the bound.
        EXPECT_LE(manyCalls, fewCalls * 100) << options;
        // Equal peaks mean that each object is released before the next is fetched.
        EXPECT_EQ(manyHeld, fewHeld) << options;
    }
}

// Sheet is derived from PFD, and its objects take the place of their class name from
// DrawingTemplate. Object 1 has no template and keeps both names of its class. UFD and PlotPlan
// replace both. The lower-case ufd is not taken as UFD: the class name stays and the display name
// comes out empty. With a view the template plays no part.
TEST(ObjectAttributes, NamesADrawingAfterItsTemplate)
{
    const Service s(R"(
        <Class Name="PFD"><Attribute Name="DrawingTemplate" Type="String"/></Class>
        <Class Name="Sheet" Base="PFD" Display="Flow sheet"/>
        <ClassView Name="Plain"/>
        <Object Id="1" Class="Sheet"/>
        <Object Id="2" Class="Sheet"><Value Name="DrawingTemplate" Data="UFD"/></Object>
        <Object Id="3" Class="Sheet"><Value Name="DrawingTemplate" Data="PlotPlan"/></Object>
        <Object Id="4" Class="Sheet"><Value Name="DrawingTemplate" Data="ufd"/></Object>)");
    s.Check(single, {
                        {"<Attributes MultipleOIDs='1,2,3,4' UnitSet='SI'/>", List(R"(
                    <Attributes OID="1" Class="Sheet" ClassDisplayName="Flow sheet" View="" UnitSet="SI"/>
                    <Attributes OID="2" Class="UFD" ClassDisplayName="UFD" View="" UnitSet="SI"/>
                    <Attributes OID="3" Class="PlotPlan" ClassDisplayName="PlotPlan" View="" UnitSet="SI"/>
                    <Attributes OID="4" Class="Sheet" ClassDisplayName="" View="" UnitSet="SI"/>)")},
                        {"<Attributes OID='2' ClassView='Plain'/>",
                         R"(<Attributes OID="2" Class="Sheet" ClassDisplayName="Sheet" View="Plain" UnitSet=""/>)"},
                    });
    // The template is read with -1 in place of a case id, even though the request names no case.
    EXPECT_THAT(s.Run(single, "<Attributes OID='2'/>").hostCalls,
                Contains("KMObject::GetAttribute(DrawingTemplate, I4:-1)"));

    // If the host cannot tell whether the object is a drawing, it is named like an ordinary one
    // and the request still succeeds.
    Gate().Fail("KMObject::IsA");
    s.Check(single, {{"<Attributes OID='2'/>",
                      R"(<Attributes OID="2" Class="Sheet" ClassDisplayName="Flow sheet" View="" UnitSet=""/>)"}});
}

TEST(ObjectAttributes, ChoosesBetweenTheClassAndAView)
{
    const Service s(plant + R"(
        <Class Name="Fan" Display="Blower"><Qualifier Name="DefaultClassView" Value="Air"/></Class>
        <ClassView Name="Air"/>
        <Object Id="30" Class="Fan"/>)");
    // shownAs is the class name when a view is used and the display name when not, so the two
    // arguments must change together.
    const auto fan = [](const std::string& shownAs, const std::string& view) {
        return R"(<Attributes OID="30" Class="Fan" ClassDisplayName=")" + shownAs + R"(" View=")" + view
               + R"(" UnitSet=""/>)";
    };
    for (const std::string& name : {single, multiple}) {
        // The choice is made for each object: in one list 30 takes the default view of its class
        // while 5, whose class has none, is written from the class. ForceAttributeView switches
        // off the default view only; a view named in the request still wins over it.
        s.Check(name, {
                          {"<Attributes MultipleOIDs='30,5'/>", List(fan("Fan", "Air") + Pump(5))},
                          {"<Attributes MultipleOIDs='30' ForceAttributeView='true'/>", List(fan("Blower", ""))},
                          {"<Attributes MultipleOIDs='30,5' ClassView='Duty' ForceAttributeView='true'/>",
                           List(fan("Fan", "Duty") + ViewedPump(5))},
                      });
    }
}

TEST(ObjectAttributes, LeavesOutAnObjectWhoseViewIsNotFound)
{
    // The view name holds %s to check that it reaches the message unchanged and is not taken for a
    // format. An empty qualifier value still counts as a default view, so object 31 fails instead
    // of falling back to its class.
    const Service s(plant + R"(
        <Class Name="Lost"><Qualifier Name="DefaultClassView" Value="100%s"/></Class>
        <Class Name="Blank"><Qualifier Name="DefaultClassView" Value=""/></Class>
        <Object Id="30" Class="Lost"/>
        <Object Id="31" Class="Blank"/>)");
    // The request itself succeeds with an empty answer. The journal is emptied by each call, so
    // each message must come from its own request.
    const auto expectError = [&](const std::string& request, const std::string& desc, const std::string& hr) {
        s.Check(single, {{request, ""}});
        EXPECT_THAT(JournalText(), HasSubstr("Desc=\"" + desc + "\" HR=\"" + hr + '"'));
    };
    expectError("<Attributes OID='5' ClassView='Nope'/>", "Could not find ClassView Nope", "E_INVALIDARG");
    expectError("<Attributes OID='31'/>", "Could not find ClassView ", "E_INVALIDARG");
    expectError("<Attributes OID='30'/>",
                "Could not find default ClassView 100%s.\n\n"
                "Please check that the ClassStore definition is correct for this class of object.",
                "E_INVALIDARG");

    // The host's error code is kept, but its description gives way to the request's own.
    Gate().Fail("KMClassStore::GetClassView", {E_ACCESSDENIED, "Not for this user"});
    expectError("<Attributes OID='5' ClassView='Duty'/>", "Could not find ClassView Duty", "E_ACCESSDENIED");
}

TEST(ObjectAttributes, OrdersTheCasesAlikeWithAndWithoutAView)
{
    // Object 1 lists its cases in mixed order, object 2 is governed by a local case, and object 3
    // by a case that is not among its own. The class has no attributes, so that only the case
    // elements are compared.
    const Service s(R"(
        <Case Id="1" Name="A"/><Case Id="2" Name="B"/><Case Id="3" Name="L" Local="1"/><Case Id="4" Name="M" Local="1"/>
        <Class Name="Pump" Display="Centrifugal pump"/>
        <ClassView Name="Duty"/>
        <Object Id="1" Class="Pump" Cases="4,2,3,1" Governing="1"/>
        <Object Id="2" Class="Pump" Cases="1,3" Governing="3"/>
        <Object Id="3" Class="Pump" Cases="2" Governing="1"/>)");
    const std::string a = R"(<Case Name="A" Local="false"/>)";
    const std::string b = R"(<Case Name="B" Local="false"/>)";
    const std::string l = R"(<Case Name="L" Local="true"/>)";
    const std::string m = R"(<Case Name="M" Local="true"/>)";
    const std::string governingA = R"(<Case Name="A" Local="false" Governing="true"/>)";
    const std::string governingL = R"(<Case Name="L" Local="true" Governing="true"/>)";
    const std::string absentM = R"(<Case Name="M" Local="true" Applicable="false"/>)";
    const auto order = [](const Ids& ids) {
        std::string xml = "<CaseOrder>";
        for (const long id : ids)
            xml += "<CaseId>" + std::to_string(id) + "</CaseId>";
        return xml + "</CaseOrder>";
    };

    // The named case comes first. AllCases then writes the governing case, the other shared ones
    // and the local ones in the object's order: 4,2,3,1 governed by 1 gives A, B, M, L. A
    // governing local case appears again among the local ones, and a governing case that is not
    // the object's own is left out. CaseOrder counts only without AllCases, and the last one wins.
    // A named case that is not the object's is marked as not applicable; an unknown name writes no
    // cases.
    const std::tuple<long, std::string, std::string, std::string> rows[] = {
        {1, "AllCases='true'", order({2}), governingA + b + m + l},
        {1, "AllCases='true' CaseName='A'", "", governingA + governingA + b + m + l},
        {2, "AllCases='true' CaseName='L'", "", governingL + governingL + a + governingL},
        {3, "AllCases='true'", "", b},
        {3, "CaseName='A'", "", R"(<Case Name="A" Local="false" Governing="true" Applicable="false"/>)"},
        {2, "CaseName='A'", order({4, 3, 0, 1}), a + absentM + governingL + a}, // case 0 has no name
        {1, "", order({1, 2}) + order({3}), l},
        {1, "CaseName='Unknown' AllCases='true'", "", ""},
    };
    for (const auto& [id, options, children, cases] : rows) {
        const std::string ids = std::to_string(id);
        for (const std::string& name : {single, multiple}) {
            s.Check(name, {{ListRequest(ids, options, children), List(Pump(id, cases))},
                           {ListRequest(ids, "ClassView='Duty' " + options, children), List(ViewedPump(id, cases))}});
        }
    }
}

TEST(ObjectAttributes, AsksTheHostWithTheFilterOfTheFlags)
{
    const Service s(plant);
    // The filter is 4, or 0 with AllAttributes, plus 1 for IncludeSystem and 2 for
    // IncludeAssociations. So the flags together give 0 + 1 + 2 = 3, and associations alone 4 + 2
    // = 6.
    const std::pair<std::string, std::string> rows[] = {
        {"", "4"},
        {"AllAttributes='true'", "0"},
        {"IncludeSystem='true'", "5"},
        {"IncludeAssociations='true'", "6"},
        {"AllAttributes='true' IncludeSystem='true' IncludeAssociations='true'", "3"},
    };
    for (const auto& [flags, filter] : rows) {
        for (const std::string& name : {single, multiple}) {
            EXPECT_THAT(s.Run(name, "<Attributes MultipleOIDs='9' CaseName='Base' " + flags + "/>").hostCalls,
                        Contains("KMObject::GetAttributes(I4:1, I4:" + filter + ")"));
        }
    }
}

// Builds a row for the single request. AllCases yields just the Base case in the plant workspace,
// so attributes is the full content expected in it; empty means that the case is written without
// any.
Row Selecting(long id, const std::string& tokens, const std::string& attributes)
{
    return {"<Attributes AllCases='true' AllAttributes='true' OID='" + std::to_string(id) + "' SpecificAttributes='"
                + tokens + "'/>",
            Pump(id, BaseCase(attributes))};
}

TEST(SpecificAttributes, SelectsByExactNameInTheOrderOfTheClass)
{
    const Service s(plant);
    const std::string motor = R"(<Attribute Name="Motor" DataType="Object" Multiplicity="1">
        <Object AttributeClass="Motor" OID="20" Name="Main" IsSet="true"/></Attribute>)";
    // Tag comes before Motor because the class has them so, whatever the request says. Naming a
    // reference twice writes it twice, a plain attribute only once. Here a blank is no separator:
    // in 'Tag, Motor' the second name starts with a blank and matches nothing. A list of empty
    // names selects nothing rather than everything. With a view the selection has no effect.
    s.Check(single,
            {
                Selecting(5, "Motor,,Tag", Text("Tag", "P5") + motor),
                Selecting(5, "Tag,Motor,Tag,Motor", Text("Tag", "P5") + motor + motor),
                Selecting(5, "Tag, Motor", Text("Tag", "P5")),
                Selecting(5, "tag,motor,motor.Tag,Tag.Tag", ""),
                Selecting(5, ",", ""),
                {"<Attributes MultipleOIDs='5,5' AllCases='true' SpecificAttributes='Motor'/>",
                 List(Pump(5, BaseCase(motor)) + Pump(5, BaseCase(motor)))},
                {"<Attributes OID='9' AllCases='true' ClassView='Duty' SpecificAttributes='Label'/>",
                 ViewedPump(9, BaseCase(Label(R"(<String IsSet="false"/>)") + Remarks(R"(<Vector Count="0"/>)")))},
            });
}

TEST(SpecificAttributes, FollowsDottedPaths)
{
    const Service s(plant);
    // From pump 5, Motor leads to 20 and Cable to 22, hence M20 and M22. A vector is followed
    // through its first element, 21. Empty and unknown segments are skipped, but the name is
    // written as requested. A plain attribute on the way is written and the walk goes on from the
    // same object, so Motor.Tag.Maker gives two values. A path ending in a set reference, an
    // unknown name or the deprecated Old writes nothing.
    s.Check(single,
            {
                Selecting(5, "Motor.Tag,Motor.Cable.Tag", Text("Motor.Tag", "M20") + Text("Motor.Cable.Tag", "M22")),
                Selecting(5, "Spares.Tag", Text("Spares.Tag", "M21")),
                Selecting(5, ".Motor..Tag.", Text(".Motor..Tag.", "M20")),
                Selecting(5, "Motor.Tag.Maker", Text("Motor.Tag.Maker", "M20") + Text("Motor.Tag.Maker", "Acme")),
                Selecting(5, "Motor.Nope.Tag", Text("Motor.Nope.Tag", "M20")),
                Selecting(5, "Motor.Cable,Motor.Nope,Motor.Old,Motor.,.", ""),
            });

    // References are followed without a case, and the value is read in the case being written.
    const std::string request = Selecting(5, "Motor.Tag", "").request;
    EXPECT_THAT(s.Run(single, request).hostCalls,
                testing::IsSupersetOf({"KMObject::GetAttribute(Motor, EMPTY)", "KMObject::GetAttribute(Tag, I4:1)"}));

    // Both look-ups of a segment may fail without ending the walk.
    Gate().Fail("KMObject::GetAttribute", {}, 2);
    // The first look-up is that of Motor; the second and third both belong to Tag. Maker is then
    // still found on motor 20.
    Gate().Fail("KMObject::GetAttribute", {}, 3);
    s.Check(single, {Selecting(5, "Motor.Tag.Maker", Text("Motor.Tag.Maker", "Acme"))});

    // The start of a path is held against the name that the reference gives when asked once more, the third time
    // here; a reference that then gives none fails the object.
    Gate().Reset();
    // Drops what the earlier requests have traced, so that the error found below can only come
    // from the next one.
    JournalText();
    Gate().GiveNothing("KMAttribute::GetName", 3);
    s.Check(single, {Selecting(5, "Motor.Tag", "")});
    EXPECT_THAT(JournalText(), HasSubstr(R"(HR="E_FAIL")"));
}

TEST(SpecificAttributes, APathEndsAtAnEmptyReference)
{
    const Service s(plant);
    // An unset reference is written with its class but without an id or a name, under the full
    // path of the request.
    const auto unset = [](const std::string& name) {
        return R"(<Attribute Name=")" + name
               + R"(" DataType="Object" Multiplicity="1"><Object AttributeClass="Motor" IsSet="false"/></Attribute>)";
    };
    // Pump 7 has no motor, so each path through it ends in an unset reference of its own.
    // Spares.Cable.Tag stops one step later, since the first spare, 21, has no cable. An empty
    // vector ends the path with a count of 0.
    s.Check(single, {
                        Selecting(7, "Motor.Tag,Motor.Maker", unset("Motor.Tag") + unset("Motor.Maker")),
                        Selecting(5, "Spares.Cable.Tag", unset("Spares.Cable.Tag")),
                        Selecting(7, "Spares.Tag", R"(<Attribute Name="Spares.Tag" DataType="Object" Multiplicity="n">
                    <Vector Count="0" AttributeClass="Motor"/></Attribute>)"),
                    });

    // Nor does the pump's own tag stand in when the reference cannot be read.
    Gate().Fail("KMObject::GetAttribute", {}, 1);
    // The first look-up is Motor on the pump. If the walk went on from the pump after that failed,
    // Tag would be found there and P5 written under the name Motor.Tag.
    EXPECT_THAT(s.Run(single, Selecting(5, "Motor.Tag", "").request).text, Not(HasSubstr("P5")));
}

} // namespace
} // namespace test
