// The two smallest summaries of a workspace, and what all the summaries have in common.
#include "com/bstr.h"
#include "com/msxml.h"
#include "com/ptr.h"
#include "tests/support/service.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

const std::string workspace = R"(
    <Setting Key="TraceLevel::JournalTrace" Value="yes"/>
    <Setting Key="TraceLevel::General" Value="high"/>
    <Setting Key="IDWF" Value="TRUE"/>
    <User Discipline="Process"/>
    <Class Name="Folder">
      <Attribute Name="FolderName" Type="String"/>
      <Attribute Name="Contents" Type="Object" Vector="1" Inverse="Folders"/>
    </Class>
    <Class Name="RetrievableFolder"/>
    <Class Name="EquipmentViewItem"><Attribute Name="Folders" Type="Object" Vector="1" Association="1"/></Class>
    <Class Name="Pump" Base="EquipmentViewItem"/>
    <Class Name="PipingSystem"><Attribute Name="Folders" Type="Object" Vector="1" Association="1"/></Class>
    <Class Name="Diagram"/>
    <Class Name="File"/>
    <Class Name="Bridge"/>
    <Class Name="Document">
      <Attribute Name="Folders" Type="Object" Vector="1" Association="1"/>
      <Attribute Name="DocumentName" Type="String"/>
      <Attribute Name="OwningDiscipline" Type="String"/>
      <Attribute Name="IDWFReferences" Type="Integer" Vector="1"/>
      <Attribute Name="Dirty" Type="Boolean"/>
    </Class>)";

const std::string equipment = R"(
    <Object Id="1" Class="Folder"><Value Name="Contents" Data="3"/><Value Name="Contents" Data="5"/></Object>
    <Object Id="2" Class="Pump"/>
    <Object Id="3" Class="Pump"/>
    <Object Id="4" Class="PipingSystem"/>
    <Object Id="5" Class="PipingSystem"/>
    <Object Id="6" Class="PipingSystem"/>
    <Object Id="7" Class="Diagram"/>)";

const std::string nothingUnfiled = "<GetUnfiledObjects><Objects/><PipingSystems/><Diagrams/></GetUnfiledObjects>";

// What the DOM gives as the text of the document that the XML describes.
std::string DomTextOf(const std::string& xml)
{
    CLSID classId{};
    com::Ptr<IXMLDOMDocument2> document;
    EXPECT_EQ(CLSIDFromProgID(L"Msxml2.FreeThreadedDOMDocument.6.0", &classId), S_OK);
    EXPECT_EQ(com::CreateInstance(classId, CLSCTX_INPROC_SERVER, document), S_OK);
    VARIANT_BOOL isLoaded = VARIANT_FALSE;
    const com::Bstr source(host::ToWide(xml));
    EXPECT_EQ(document->loadXML(source.Get(), &isLoaded), S_OK);
    com::Bstr text;
    EXPECT_EQ(document->get_xml(text.Put()), S_OK);
    return host::ToUtf8(text.View());
}

// The activities that the journal has seen entered since it was last read.
Strings EnteredActivities()
{
    const Strings pieces = host::TakeJournal();
    Strings activities;
    for (size_t index = 1; index < pieces.size(); ++index) {
        if (pieces[index - 1] == " >>>> Enter ")
            activities.push_back(pieces[index]);
    }
    return activities;
}

TEST(GetUnfiledObjects, ListsEveryObjectAndFlagsTheFiledOnes)
{
    Service(workspace).Check("GetUnfiledObjects", {{"not read <", nothingUnfiled}});

    const Outcome outcome = Service(workspace + equipment).Run("GetUnfiledObjects");
    EXPECT_TRUE(Answers(outcome, R"(
        <GetUnfiledObjects>
          <Objects><Object OID="2" InFolder="0"/><Object OID="3" InFolder="1"/></Objects>
          <PipingSystems>
            <PipingSystem OID="4" InFolder="0"/><PipingSystem OID="5" InFolder="1"/><PipingSystem OID="6" InFolder="0"/>
          </PipingSystems>
          <Diagrams><Diagram OID="7" InFolder="0"/></Diagrams>
        </GetUnfiledObjects>)"));
    EXPECT_THAT(outcome.hostCalls,
                testing::IsSupersetOf({"KMObject::GetAttribute(Folders, EMPTY)", "KMAttribute::HasValue(EMPTY)"}));
}

TEST(GetUnfiledObjects, OnlyCountsAndItemsMayFail)
{
    const Service service(workspace + equipment);
    for (const char* call : {"KMHostContext::GetObjectStore", "KMObjectStore::GetObjectsOfClass", "KMObject::GetOID",
                             "KMObject::GetAttribute", "KMAttribute::HasValue"}) {
        Gate().Reset();
        Gate().Fail(call, {E_ACCESSDENIED, "The host refuses"});
        const Outcome outcome = service.Run("GetUnfiledObjects");
        EXPECT_TRUE(Fails(outcome, E_ACCESSDENIED, "The host refuses")) << call;
        EXPECT_THAT(outcome.writerCalls, IsEmpty()) << call;
        EXPECT_THAT(outcome.reported, IsEmpty()) << call;
    }
    for (const char* call : {"KMObjectCollection::GetCount", "KMObjectCollection::GetItem"}) {
        Gate().Reset();
        Gate().Fail(call);
        EXPECT_TRUE(Answers(service.Run("GetUnfiledObjects"), nothingUnfiled)) << call;
    }
}

TEST(DoSubProjectsExist, AnswersInOneWordOrNotAtAll)
{
    const std::pair<std::string, Strings> rows[] = {
        {"<Workspace SubProjects='1'/>", {"WriteRaw(True)"}},
        {"<Workspace SubProjects='0'/>", {"WriteRaw(False)"}},
        {"<Workspace/>", {}},
    };
    for (const auto& [file, writerCalls] : rows) {
        const Outcome outcome = Service(file).Run("DoSubProjectsExist", "not read <");
        EXPECT_EQ(outcome.hr, S_OK) << file;
        EXPECT_EQ(outcome.writerCalls, writerCalls) << file;
    }
}

TEST(DoSubProjectsExist, FailsWithTheHostOrWithoutAWriter)
{
    const Service service("<Workspace SubProjects='1'/>");
    for (const char* call : {"KMHostContext::GetSubProjects", "KMSubProjectCollection::GetCount"}) {
        Gate().Fail(call, {E_ACCESSDENIED, "The host refuses"}, 1);
        const Outcome outcome = service.Run("DoSubProjectsExist");
        EXPECT_TRUE(Fails(outcome, E_ACCESSDENIED, "The host refuses")) << call;
        EXPECT_THAT(outcome.reported, IsEmpty()) << call;
    }
    Gate().GiveNothing("KMQRequestContext::GetResponse");
    service.Check("DoSubProjectsExist", {{"", E_FAIL, "Do not have access to KMQResponse object"}});
}

TEST(Summaries, AWholeDocumentIsWrittenInOnePieceAndOnlyTheFirstBeginsTheWriter)
{
    for (const char* name : {"GetDocumentHierarchy", "GetObjectHierarchy", "GetUnfiledObjects"}) {
        const Service service(workspace);
        EXPECT_THAT(service.Run(name).writerCalls,
                    ElementsAre("Begin()", "CreateAttributeSet()", StartsWith("WriteRaw(<"), "End()", "End()"));
        EXPECT_THAT(service.Run(name).writerCalls, ElementsAre(StartsWith("WriteRaw(<"), "End()", "End()"));
    }
}

TEST(Summaries, AWholeDocumentIsWrittenAsTheTextOfTheDocument)
{
    const Service service(workspace + equipment);
    for (const char* name : {"GetDocumentHierarchy", "GetObjectHierarchy", "GetUnfiledObjects"}) {
        const std::string text = service.Run(name).text;
        EXPECT_EQ(text, DomTextOf(text)) << name;
    }
}

TEST(Summaries, FailWithoutAWriterOrWhenItCannotEnd)
{
    const Service service(workspace);
    for (const char* name : {"GetDocumentHierarchy", "GetObjectHierarchy", "GetUnfiledObjects", "GetUnreleasedData",
                             "GetUnretrievedData", "GetPreRetrieveData"}) {
        Gate().Reset();
        Gate().GiveNothing("KMObjectStore::GetObject");
        Gate().GiveNothing("KMQRequestContext::GetResponse", 1);
        Gate().Fail("KMQResponse::End", {E_ABORT, "The line is down"});
        service.Check(name, {{"<GetPreRetrieveData/>", E_FAIL, "Cannot access the KMQResponse object to write to it"}});
        const Outcome unended = service.Run(name, "<GetPreRetrieveData/>");
        EXPECT_EQ(unended.hr, E_ABORT) << name;
        EXPECT_THAT(unended.Descs(), testing::Contains("The line is down")) << name;
    }
}

TEST(Summaries, EnterTheirActivitiesInTheJournal)
{
    const Service service(workspace + equipment + R"(
        <Object Id="8" Class="RetrievableFolder"/>
        <Object Id="9" Class="Folder"><Value Name="Contents" Data="10"/></Object>
        <Object Id="10" Class="Document">
          <Value Name="OwningDiscipline" Data="Process"/><Value Name="Dirty" Data="1"/>
        </Object>)");
    const std::pair<std::string, Strings> rows[] = {
        {"GetDocumentHierarchy", {}},
        {"GetUnfiledObjects", {}},
        {"GetObjectHierarchy", {"Kestrova::WriteSubClassHierarchy", "Kestrova::WriteSubClassHierarchy"}},
        {"DoSubProjectsExist", {"Kestrova::DoSubProjectsExist"}},
        {"GetUnreleasedData",
         {"Kestrova::GetUnreleasedData", "Kestrova::getUnReleasedFolders", "Kestrova::getIDWFDocumentsFromFolder",
          "Kestrova::getIDWFDocumentsFromFolder"}},
        {"GetUnretrievedData",
         {"Kestrova::GetUnretrievedData", "Kestrova::getUnRetrievedContainers",
          "Kestrova::getDocumentsReleasedSinceLastRetrieve"}},
        {"GetPreRetrieveData",
         {"Kestrova::GetPreRetrieveData", "GetPreRetrieveData",
          "Kestrova::getRetrieveObjectsAndCorrelationCandidates"}},
    };
    for (const auto& [name, activities] : rows) {
        host::TakeJournal();
        service.Run(name, "<GetPreRetrieveData OID='8'/>");
        EXPECT_EQ(EnteredActivities(), activities) << name;
    }
}

} // namespace
} // namespace test
