// What holds for all the folder requests alike.
#include "globalinclude/saxelementhandler.h"
#include "tests/folderworkspace.h"

namespace test::folders {
namespace {

std::string Workspace()
{
    return ProcessUser() + Classes() + R"(
        <Class Name="PbsV2Container" Base="FolderBase">
          <Attribute Name="PbsV2TemplateContainer" Type="Object" Association="1"/>
        </Class>
        <Class Name="PbsV2TemplateContainer" Base="FolderBase">
          <Attribute Name="PbsV2ContainersUsingThisTemplate" Type="Object" Vector="1" Association="1"/>
        </Class>
        <Class Name="Pipe">
          <Attribute Name="Segments" Type="Object" Vector="1"/>
          <Attribute Name="Fittings" Type="Object" Vector="1"/>
          <Attribute Name="Terminators" Type="Object" Vector="1"/>
          <Attribute Name="Subpipes" Type="Object" Vector="1"/>
          <Attribute Name="FromTerminator" Type="Object" Association="1"/>
        </Class>)"
           + Folder(1, {10}) + Object(2, "PbsV2TemplateContainer", "T") + Object(3, "Pipe", "P", Holds("Segments", {4}))
           + Object(4, "Pipe", "S") + Items({10});
}

struct Case {
    std::string name;
    std::string request;
    Strings activities; // each where it is first entered
};

std::vector<Case> Cases()
{
    const std::string list = "KMDBGetFolderContents";
    const std::string rule = "Kestrova::CanUserManipulateObject";
    const auto filing = [](const std::string& name) {
        return Case{name, ContentRequest(name, "1", {10}), {"Kestrova::" + name}};
    };
    return {
        {"GetFolderContents",
         "<GetFolderContents FolderOID='1'><Columns><Column ColID='1' Type='Attribute' Attribute='OwningDiscipline'/>"
         "</Columns></GetFolderContents>",
         {"Kestrova::GetFolderContents", list, list + "::WriteFolderXML", list + "::WriteContentsListXML",
          list + "::ProcessFolderObjects", list + "::ProcessFolderObject", list + "::FindIconClass",
          list + "::IsClassDerivedFrom", list + "::WriteAttribute"}},
        {"GetFolderContents",
         "<GetFolderContents/>",
         {"Kestrova::GetFolderContents", list, list + "::WriteFolderXML", "KMDBGetFolderContent::WriteRootFoldersXML",
          list + "::ProcessFolderObject", list + "::FindIconClass", list + "::IsClassDerivedFrom"}},
        {"GetFolderContents",
         "<GetFolderContents Pipe='3'/>",
         {"Kestrova::GetFolderContents", list, list + "::WriteFolderXML", list + "::ProcessPipe",
          list + "::ProcessPipeObject", list + "::FindIconClass", list + "::IsClassDerivedFrom"}},
        {"CreateFolder", "<CreateFolder Class='Folder'/>", {"Kestrova::CreateFolder", "KMDBCreateFolder", rule}},
        filing("AddFolderContent"),
        filing("AddFolderOriginalContent"),
        filing("RemoveFolderOriginalContent"),
        {"RemoveFolderContent",
         ContentRequest("RemoveFolderContent", "1", {10}),
         {"Kestrova::RemoveFolderContent", rule}},
        {"DeleteFolder", "<DeleteFolder FolderID='1'/>", {"Kestrova::DeleteFolder", "DeleteFolderAndContents", rule}},
        {"CanDeleteFolder",
         "<CanDeleteFolder FolderID='2'/>",
         {"Kestrova::CanDeleteFolder", "CanDeleteFolderAndContents", "CanDeletePbsV2TemplateContainer"}},
        {"PasteFolderContents",
         "<PasteObjects><PasteData><Object OID='1'/></PasteData></PasteObjects>",
         {"Kestrova::PasteFolder", "KMDBPasterFolder::ObjectHandler", "ObjectHandler::EndElement"}},
        {"CreatePbsV2Container",
         "<CreatePbsV2Container templateOid='2'/>",
         {"Kestrova::CreatePbsV2Container", "KMDBCreatePbsV2Container"}},
        {"GetFolderInfoForPbs", "<GetFolderInfoForPbs OID='1'/>", {"Kestrova::GetFolderInfoForPbs", "PbsFolderInfo"}},
        {"GetDocumentFolderContentDeep",
         "<GetDocumentFolderContentDeep OID='1'/>",
         {"Kestrova::GetDocumentFolderContentDeep", "DocumentFolderContentDeep"}},
    };
}

Strings TakeActivities()
{
    const Strings journal = host::TakeJournal();
    Strings activities;
    for (size_t i = 1; i < journal.size(); ++i) {
        if (journal[i - 1] == " >>>> Enter " && std::ranges::count(activities, journal[i]) == 0)
            activities.push_back(journal[i]);
    }
    return activities;
}

TEST(FolderRequests, EnterTheirActivities)
{
    for (const auto& [name, request, activities] : Cases()) {
        const Service s("<Setting Key='TraceLevel::JournalTrace' Value='yes'/>"
                        "<Setting Key='TraceLevel::General' Value='high'/>"
                        + Workspace());
        host::TakeJournal();
        EXPECT_EQ(s.Run(name, request).hr, S_OK) << request;
        EXPECT_EQ(TakeActivities(), activities) << request;
    }
}

TEST(FolderRequests, ReportTheirFailuresToTheHost)
{
    const Service s(Workspace());
    for (const Case& each : Cases()) {
        const Outcome failed = s.Run(each.name, "<Unclosed>");
        EXPECT_TRUE(FAILED(failed.hr)) << each.name;
        EXPECT_THAT(failed.reported, testing::ElementsAre(failed.error)) << each.name;
    }
}

TEST(FolderRequests, DeletionAddsALayerOfItsOwnToAFailedParse)
{
    const Service s(Workspace());
    const size_t usual = s.Run("AddFolderContent", "<Unclosed>").Errors().size();
    for (const char* name : {"DeleteFolder", "CanDeleteFolder"})
        EXPECT_EQ(s.Run(name, "<Unclosed>").Errors().size(), usual + 1) << name;
}

// The two requests that create an object, each under folder 1; the container from template 2.
const std::pair<const char*, const char*> creations[] = {
    {"CreateFolder", "<CreateFolder Class='Folder' DisplayName='New' ParentOID='1'/>"},
    {"CreatePbsV2Container", "<CreatePbsV2Container templateOid='2' DisplayName='New' ParentOID='1'/>"},
};

TEST(CreatingRequests, LeaveNoNewObjectWhicheverCallFails)
{
    for (const auto& [name, request] : creations) {
        SCOPED_TRACE(name);
        Strings calls;
        const Service clean(Workspace());
        EXPECT_EQ(clean.Run(name, request).hr, S_OK);
        for (const host::RecordedCall& call : Gate().Calls())
            calls.push_back(call.Name());

        Strings failing;
        for (size_t n = 1; n <= calls.size(); ++n) {
            SCOPED_TRACE(calls[n - 1] + " as call " + std::to_string(n));
            const Service s(Workspace());
            const std::string before = s.Snapshot();
            Gate().FailNth(n);
            if (FAILED(s.Run(name, request).hr)) {
                failing.push_back(calls[n - 1]);
                EXPECT_EQ(s.Snapshot(), before);
            }
            Gate().Reset();
        }
        // Among them are the calls that come after the new object exists.
        EXPECT_THAT(failing, testing::IsSupersetOf({"KMClass::CreateInstance", "KMObject::SetName",
                                                    "KMAttribute::AddValue", "KMQResponse::WriteRaw"}));
    }
}

// The reader may fail after the element that did the work, and the request fails with it.
TEST(CreatingRequests, LeaveNoNewObjectWhenTheTextGoesWrongAfterTheirElement)
{
    for (const auto& [name, request] : creations) {
        for (const char* after : {"<x/>", "junk", "<!-- x -- y -->"}) {
            SCOPED_TRACE(std::string(name) + " followed by " + after);
            const Service s(Workspace());
            const std::string before = s.Snapshot();
            const Outcome outcome = s.Run(name, std::string(request) + after);
            EXPECT_TRUE(FAILED(outcome.hr));
            EXPECT_THAT(outcome.Desc(), testing::StartsWith("MSXML Fatal error: "));
            EXPECT_THAT(outcome.reported, testing::ElementsAre(outcome.error));
            EXPECT_THAT(outcome.hostCalls, testing::Contains("KMObject::Delete()"));
            EXPECT_EQ(s.Snapshot(), before);
        }
    }
}

// The code by which a handler may stop the parse is the host's to use as well: a host call that fails with it fails
// the request, which takes its new object back.
TEST(CreatingRequests, LeaveNoNewObjectWhenAHostCallFailsWithTheParsersStoppingCode)
{
    const host::Fault stopped{KM_E_ABORT_PARSE, "The host stopped the call"};
    for (const auto& [name, request] : creations) {
        for (const char* call : {"KMObject::SetName", "KMQResponse::WriteRaw"}) {
            SCOPED_TRACE(std::string(name) + " with " + call);
            const Service s(Workspace());
            const std::string before = s.Snapshot();
            Gate().Fail(call, stopped);
            const Outcome outcome = s.Run(name, request);
            Gate().Reset();
            EXPECT_TRUE(Fails(outcome, stopped.hr, stopped.description));
            EXPECT_EQ(outcome.text, "");
            EXPECT_THAT(outcome.reported, testing::ElementsAre(outcome.error));
            EXPECT_THAT(outcome.hostCalls, testing::Contains("KMObject::Delete()"));
            EXPECT_EQ(s.Snapshot(), before);
        }
    }
}

const host::Fault nameRefused{E_ACCESSDENIED, "The name is refused"};

// The new object cannot be named, and perhaps not deleted either.
Outcome CreateUnnamed(const std::string& name, const std::string& request, bool deleteFails)
{
    const Service s(Workspace());
    Gate().Fail("KMObject::SetName", nameRefused);
    if (deleteFails)
        Gate().Fail("KMObject::Delete", {E_UNEXPECTED, "The object is locked"});
    Outcome outcome = s.Run(name, request);
    Gate().Reset();
    return outcome;
}

TEST(CreatingRequests, ReportTheFailureThatUndidThemWhenTheNewObjectCannotBeDeleted)
{
    for (const auto& [name, request] : creations) {
        SCOPED_TRACE(name);
        const Outcome deleted = CreateUnnamed(name, request, false);
        const Outcome kept = CreateUnnamed(name, request, true);
        EXPECT_TRUE(Fails(kept, nameRefused.hr, nameRefused.description));
        EXPECT_EQ(kept.error, deleted.error);
        EXPECT_EQ(kept.reported, deleted.reported);
        EXPECT_THAT(kept.hostCalls, testing::Contains("KMObject::Delete()"));
    }
}

} // namespace
} // namespace test::folders
