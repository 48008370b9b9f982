/*
 * Runs GetDocumentHierarchy on small workspaces written as XML text and compares the whole answer
 * with the expected text. Document and Datasheet write the objects that go in; Listed, Element,
 * Pumps and Tanks write the elements that should come out. Shows joins the two sides: it puts the
 * objects behind the shared library and wraps the four strings of a Tree in the fixed frame of the
 * answer. The later tests use Service directly, to see the host calls or the error. Faults are set
 * through Gate, outside the Service, so the loops reset it before each new one.
 */
#include "tests/support/service.h"

namespace test {
namespace {

using testing::IsEmpty;

// Tests append their own templates, classes and objects to this text. Pump stands before Tank
// here, so an answer with Tanks first shows that the order of the classes does not decide. The
// ampersand in a display name has to come back escaped.
const std::string library = R"(
    <Case Id="1" Name="Base"/>
    <Case Id="2" Name="Winter"/>
    <Class Name="Document">
      <Attribute Name="DefaultCase" Type="Integer" CaseFixed="1"/>
      <Attribute Name="Status" Type="Integer"/>
      <Attribute Name="CreatedDate" Type="Date"/>
      <Attribute Name="LastSubmittedDate" Type="Date"/>
      <Attribute Name="LastCheckedDate" Type="Date"/>
      <Attribute Name="LastIssuedDate" Type="Date"/>
      <Attribute Name="LastWithdrawnDate" Type="Date"/>
    </Class>
    <Class Name="Datasheet" Base="Document"><Attribute Name="TemplateId" Type="String"/></Class>
    <Class Name="Diagram" Base="Document"/>
    <Class Name="PFD" Base="Diagram"><Attribute Name="DrawingTemplate" Type="String"/></Class>
    <Class Name="PPID" Base="Diagram"/>
    <Class Name="Sim" Base="Diagram"/>
    <Class Name="File">
      <Attribute Name="FileName" Type="String"/>
      <Attribute Name="LinkPath" Type="String"/>
      <Attribute Name="CheckOutOwner" Type="String"/>
      <Attribute Name="ModifiedBy" Type="String"/>
    </Class>
    <Class Name="Bridge"><Attribute Name="Name" Type="String"/><Attribute Name="CreatedBy" Type="String"/></Class>
    <Class Name="Pump" Display="Pumps &amp; drives"/>
    <Class Name="Tank" Display="Tanks"/>
    <Template Name="PumpSheet" Type="Datasheet" Classes="Pump"/>
    <Template Name="TankSheet" Type="Datasheet" Classes="Tank"/>)";

// The name follows from the id, 7 giving "D7", and Listed relies on the same rule. Values go in
// unescaped, so a caller must pass text that is already valid inside single quotes.
std::string Document(long id, const std::string& className, const std::string& attribute = "Status",
                     const std::string& value = "1")
{
    const std::string number = std::to_string(id);
    return "<Object Id='" + number + "' Class='" + className + "' Name='D" + number + "'><Value Name='" + attribute
           + "' Data='" + value + "'/></Object>\n";
}

// TemplateId holds the name of a template, not a number, and is matched with regard to case:
// "pumpsheet" finds nothing.
std::string Datasheet(long id, const std::string& templateId)
{
    return Document(id, "Datasheet", "TemplateId", templateId);
}

// The element of a document that has neither a default case nor a date.
std::string Listed(long id, const std::string& type, const std::string& templateName = {})
{
    const std::string number = std::to_string(id);
    // The TemplateName attribute is left out altogether when there is none, as for diagrams. The
    // type is that of the template or the kind of diagram, which can differ from the object's
    // class.
    return "<Document OID=\"" + number + "\" Name=\"D" + number + "\" Type=\"" + type + '"'
           + (templateName.empty() ? "" : " TemplateName=\"" + templateName + '"')
           + R"( Case="" Status="Current" LastModified="0"/>)";
}

std::string Element(const std::string& name, const std::string& content)
{
    return '<' + name + '>' + content + "</" + name + '>';
}

std::string Pumps(const std::string& documents)
{
    return R"(<Pump DisplayName="Pumps &amp; drives">)" + documents + "</Pump>";
}

std::string Tanks(const std::string& documents)
{
    return R"(<Tank DisplayName="Tanks">)" + documents + "</Tank>";
}

// What is expected inside each section. A section that a test does not name stays empty but is
// still compared, so each test also proves that nothing landed in the wrong section.
struct Tree {
    std::string datasheets = {};
    std::string lists = {};
    std::string diagrams = {};
    std::string documents = {};
};

// The request text is deliberately not XML: an answer shows that the request does not depend on
// it. Each call builds its own Service, so no workspace carries over to the next.
testing::AssertionResult Shows(const std::string& objects, const Tree& tree)
{
    return Answers(Service(library + objects).Run("GetDocumentHierarchy", "not read <"),
                   Element("All", Element("Datasheets", tree.datasheets) + Element("Lists", tree.lists)
                                      + Element("Diagrams", tree.diagrams) + Element("Documents", tree.documents)));
}

TEST(GetDocumentHierarchy, TheStatusInTheDefaultCaseChoosesTheDate)
{
    // Status 1 counts as withdrawn only with a withdrawal date other than 0; without one the
    // document is current and shows its creation date. The values 5 and 0 lie outside the known
    // range of 1 to 4 and also end as current. The half day in 45002.5 must survive.
    const struct {
        std::string status, withdrawn, expected;
    } rows[] = {
        {"1", "45005", R"(Status="Withdrawn" LastModified="45005")"},
        {"1", "0", R"(Status="Current" LastModified="45001")"},
        {"2", "45005", R"(Status="Submitted" LastModified="45002.5")"},
        {"3", "45005", R"(Status="Checked" LastModified="45003")"},
        {"4", "45005", R"(Status="Issued" LastModified="45004")"},
        {"5", "45005", R"(Status="Current" LastModified="45001")"},
        {"0", "45005", R"(Status="Current" LastModified="45001")"},
    };
    // The default case is 2, so the answer must say Winter and take the status from there. The
    // status 4 in case 1 is a decoy: reading it would show Issued in every row.
    const auto diagram = [](const std::string& status, const std::string& withdrawn) {
        return R"(
            <Object Id="7" Class="Sim" Name="A &lt; B" Cases="1,2">
              <Value Name="DefaultCase" Data="2"/>
              <Value Name="Status" Case="1" Data="4"/>
              <Value Name="CreatedDate" Case="2" Data="45001"/>
              <Value Name="LastSubmittedDate" Case="2" Data="45002.5"/>
              <Value Name="LastCheckedDate" Case="2" Data="45003"/>
              <Value Name="LastIssuedDate" Case="2" Data="45004"/>
              <Value Name="LastWithdrawnDate" Case="2" Data=")"
               + withdrawn + "\"/><Value Name='Status' Case='2' Data='" + status + "'/></Object>";
    };
    for (const auto& [status, withdrawn, expected] : rows) {
        const std::string document = R"(<Document OID="7" Name="A &lt; B" Type="Sim" Case="Winter" )" + expected + "/>";
        EXPECT_TRUE(Shows(diagram(status, withdrawn), {.diagrams = Element("Sim", document)})) << status;
    }
}

// The latest tank sheet is 2 and the latest pump sheet is 3, so Tanks come first. Sorting by the
// first datasheet would put Pumps in front, because of sheet 1. Within a class the sheets keep the
// order of their ids.
TEST(GetDocumentHierarchy, ClassesStandInTheOrderOfTheirLatestDatasheet)
{
    EXPECT_TRUE(
        Shows(Datasheet(1, "PumpSheet") + Datasheet(2, "TankSheet") + Datasheet(3, "PumpSheet"),
              {.datasheets = Tanks(Listed(2, "Datasheet", "TankSheet"))
                             + Pumps(Listed(1, "Datasheet", "PumpSheet") + Listed(3, "Datasheet", "PumpSheet"))}));
}

TEST(GetDocumentHierarchy, ADatasheetIsListedForEachTemplateOfItsNameAndEachOfTheirClasses)
{
    // Five templates share one name. Form and Datasheet fill the datasheets, Summary fills the
    // lists, and Label and Drawing add nothing. Summary names two classes, so the one object
    // appears under both, in the order Tank, Pump of its class list.
    const std::string templates = R"(
        <Template Name="Both" Type="Label" Classes="Pump"/>
        <Template Name="Both" Type="Summary" Classes="Tank,Pump"/>
        <Template Name="Both" Type="Drawing" Classes="Pump"/>
        <Template Name="Both" Type="Form" Classes="Tank"/>
        <Template Name="Both" Type="Datasheet" Classes="Tank"/>)";
    EXPECT_TRUE(Shows(templates + Datasheet(1, "Both"),
                      {.datasheets = Tanks(Listed(1, "Form", "Both") + Listed(1, "Datasheet", "Both")),
                       .lists = Tanks(Listed(1, "Summary", "Both")) + Pumps(Listed(1, "Summary", "Both"))}));
}

TEST(GetDocumentHierarchy, KindsStandInTheOrderOfTheirLatestDiagram)
{
    // The latest ids are Sim 2, UFD 3, PFD 4, PPID 5 and PlotPlan 6, which is the expected order;
    // going by the first diagram, PFD would lead with 1. A drawing template replaces the class as
    // the kind, but an empty one leaves the diagram a PFD.
    const std::string diagrams = Document(1, "PFD") + Document(2, "Sim") + Document(3, "PFD", "DrawingTemplate", "UFD")
                                 + Document(4, "PFD", "DrawingTemplate", "") + Document(5, "PPID")
                                 + Document(6, "PFD", "DrawingTemplate", "PlotPlan");
    EXPECT_TRUE(Shows(diagrams,
                      {.diagrams = Element("Sim", Listed(2, "Sim")) + Element("UFD", Listed(3, "UFD"))
                                   + Element("PFD", Listed(1, "PFD") + Listed(4, "PFD"))
                                   + Element("PPID", Listed(5, "PPID")) + Element("PlotPlan", Listed(6, "PlotPlan"))}));
}

TEST(GetDocumentHierarchy, ADocumentOfNoListedKindIsLeftOut)
{
    // Left out are the two base classes, a drawing template that says PFD itself or differs in
    // case, and a datasheet whose template is unknown or not set. The Sim added below shows that
    // such documents do not stop the listing.
    const std::string others =
        Document(1, "Document") + Document(2, "Diagram") + Document(3, "PFD", "DrawingTemplate", "PFD")
        + Document(4, "PFD", "DrawingTemplate", "ufd") + Datasheet(5, "pumpsheet") + Document(6, "Datasheet");
    EXPECT_TRUE(Shows(others + Document(9, "Sim"), {.diagrams = Element("Sim", Listed(9, "Sim"))}));
}

TEST(GetDocumentHierarchy, FilesComeBeforeBridges)
{
    // The bridge has the lowest id and still comes last. Names are taken from the FileName and
    // Name attributes, not from the object's own name, hence "Unused". File 3 has no values and
    // must still show its attributes, empty.
    const std::string objects = R"(
        <Object Id="1" Class="Bridge" Name="Unused">
          <Value Name="Name" Data="To costing"/><Value Name="CreatedBy" Data="Ann"/>
        </Object>
        <Object Id="2" Class="File" Name="Unused">
          <Value Name="FileName" Data="plan.txt"/><Value Name="LinkPath" Data="D:\plans"/>
          <Value Name="CheckOutOwner" Data="Bo"/><Value Name="ModifiedBy" Data="Cy"/>
        </Object>
        <Object Id="3" Class="File"/>)";
    EXPECT_TRUE(Shows(objects, {.documents = R"(
        <File OID="2" Name="plan.txt" Type="File" LinkPath="D:\plans" CheckedOutBy="Bo" Status="Current"
              LastModified="0" ModifiedBy="Cy"/>
        <File OID="3" Name="" Type="File" LinkPath="" CheckedOutBy="" Status="Current" LastModified="0" ModifiedBy=""/>
        <File OID="1" Name="To costing" Type="Bridge" CreatedBy="Ann" Status="Current" LastModified="0"/>)"}));
}

TEST(GetDocumentHierarchy, AsksTheHostWithTheRightSelectorsAndRole)
{
    // One object of each sort, so that each branch makes its host calls. Document 2 has the
    // default case 1, which is why Status must be asked for with 1 and not with -1. Other calls,
    // and the order of the calls, do not matter here.
    const Service service(library + Datasheet(1, "PumpSheet") + Document(2, "PFD", "DefaultCase", "1")
                          + "<Object Id='3' Class='File'/><Object Id='4' Class='Bridge'/>");
    EXPECT_THAT(service.Run("GetDocumentHierarchy").hostCalls, testing::IsSupersetOf({
                                                                   "KMObject::GetAttribute(DefaultCase, I4:-1)",
                                                                   "KMObject::GetAttribute(Status, I4:1)",
                                                                   "KMObject::GetAttribute(TemplateId, I4:-1)",
                                                                   "KMObject::GetAttribute(DrawingTemplate, I4:-1)",
                                                                   "KMObject::GetAttribute(FileName, I4:-1)",
                                                                   "KMObject::GetAttribute(CreatedBy, I4:-1)",
                                                                   "KMObject::GetName(BOOL:false)",
                                                                   "KMTemplateDefinition::GetClasses(R)",
                                                               }));
}

TEST(GetDocumentHierarchy, AClassNameThatIsNoXmlNameIsRefused)
{
    // A class name becomes an element name in the answer, so it must be a valid one. The good
    // datasheet in front shows that one bad name refuses the whole request.
    const auto workspace = [](const std::string& name) {
        return library + "<Class Name=\"" + name + "\"/><Template Name='Odd' Type='Datasheet' Classes=\"" + name
               + "\"/>" + Datasheet(1, "PumpSheet") + Datasheet(2, "Odd");
    };
    // The last name contains single quotes, which is why the workspace puts the class name in
    // double quotes.
    for (const std::string name : {"Heat exchanger", "*", "Pump/Document", "2Phase", "a='1'"}) {
        const Service service(workspace(name));
        EXPECT_TRUE(Fails(service.Run("GetDocumentHierarchy"), E_INVALIDARG,
                          "The class name '" + name + "' is not a valid XML name."));
    }
}

TEST(GetDocumentHierarchy, AnAttributeThatTheHostLacksFailsTheRequest)
{
    const std::string objects =
        Datasheet(1, "PumpSheet") + Document(2, "PFD") + "<Object Id='3' Class='File'/><Object Id='4' Class='Bridge'/>";
    for (const std::string attribute :
         {"DefaultCase", "CreatedDate", "LastIssuedDate", "TemplateId", "DrawingTemplate", "LinkPath", "CreatedBy"}) {
        std::string classes = library;
        // Renames the first attribute that starts with this name, so "LinkPath" becomes
        // "NoLinkPath" and the class no longer has it.
        classes.insert(classes.find('"' + attribute) + 1, "No");
        // The usual datasheet sets TemplateId, which its class lacks after the renaming. This row
        // therefore uses a datasheet that sets Status instead.
        const bool isSet = attribute == "TemplateId";
        const Outcome outcome =
            Service(classes + (isSet ? Document(1, "Datasheet") : objects)).Run("GetDocumentHierarchy");
        EXPECT_EQ(outcome.hr, E_POINTER) << attribute;
        EXPECT_THAT(outcome.writerCalls, IsEmpty()) << attribute;
    }
}

TEST(GetDocumentHierarchy, AFailingHostCallFailsTheRequestBeforeAnythingIsWritten)
{
    const Service service(library + Datasheet(1, "PumpSheet"));
    // A single pump sheet is enough to reach each of these calls. Some come late, such as reading
    // the object's name, so the empty list of writer calls shows that writing starts after all
    // data is read.
    for (const char* call : {"KMHostContext::GetClassStore", "KMHostContext::GetObjectStore", "KMClassStore::GetClass",
                             "KMClass::GetInstances", "KMObjectCollection::GetCount", "KMHostContext::GetTemplateList",
                             "KMTemplateList::GetCount", "KMTemplate::GetType", "KMTemplate::GetName",
                             "KMTemplateDefinition::GetClasses", "KMClass::GetName", "KMClass::GetDisplayName",
                             "KMObjectStore::GetCaseName", "KMObject::GetOID", "KMObject::GetName"}) {
        // Without this the fault of the previous row would still be set and could fail the request
        // first.
        Gate().Reset();
        Gate().Fail(call, {E_ACCESSDENIED, "The host refuses"});
        const Outcome outcome = service.Run("GetDocumentHierarchy");
        EXPECT_TRUE(Fails(outcome, E_ACCESSDENIED, "The host refuses")) << call;
        EXPECT_THAT(outcome.writerCalls, IsEmpty()) << call;
        EXPECT_THAT(outcome.reported, IsEmpty()) << call;
    }
}

TEST(GetDocumentHierarchy, WhatTheHostCannotSupplyAddsNothing)
{
    const std::string datasheet = Datasheet(1, "PumpSheet");
    // Unlike the calls in the test above, a failure here is no error: the entry is skipped and the
    // four sections come back empty.
    for (const char* call : {"KMObjectCollection::GetItem", "KMTemplateList::GetItem", "KMTemplate::GetDefinition"}) {
        Gate().Reset();
        Gate().Fail(call);
        EXPECT_TRUE(Shows(datasheet, {})) << call;
    }
    // These two calls fail the request when they fail, as tested above. When they succeed without
    // a result, they merely add nothing.
    for (const char* call : {"KMClassStore::GetClass", "KMTemplateDefinition::GetClasses"}) {
        Gate().Reset();
        Gate().GiveNothing(call);
        EXPECT_TRUE(Shows(datasheet, {})) << call;
    }
}

} // namespace
} // namespace test
