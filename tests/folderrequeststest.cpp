// What holds for all the folder requests alike.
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

} // namespace
} // namespace test::folders
