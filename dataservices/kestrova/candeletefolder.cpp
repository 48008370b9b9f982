// CanDeleteFolder: "N" for a plant-breakdown template that is in use or has one below it that is, else "Y".
#include "dataservices/dataserviceinclude/walkguard.h"
#include "dataservices/kestrova/folderhandler.h"

#include <unordered_set>

namespace {

constexpr const wchar_t* activity = L"Kestrova::CanDeleteFolder";
constexpr auto schema = FolderTable(L"CanDeleteFolder");

using CanDeleteFolderSchema = Schema<schema>;

class CanDeleteFolderHandler final : public FolderHandler<CanDeleteFolderSchema> {
public:
    using FolderHandler::FolderHandler;

    // A test that fails answers "N", and then fails the request.
    HRESULT EndElement(int) override
    {
        return Operation(activity, [this](KMComException& status) {
            // Stays false if the request has no folder or the test breaks off, so "N" is the
            // answer unless deletion is shown to be possible.
            bool canDelete = false;
            KMComException test;
            if (m_request.folder)
                test.SetHResult(CanDeleteFolderAndContents(m_request.folder, canDelete));

            // The answer is written before the result of the test is checked; the other way round,
            // a failed test would leave the response without its "N". If both fail, the failure of
            // the test is reported first.
            const HRESULT written = com::Call(m_main.Response(), &KMQResponse::WriteRaw, canDelete ? L"Y" : L"N");
            status.Check(test.GetResult());
            status.Check(written);
        });
    }

private:
    HRESULT CanDeleteFolderAndContents(KMObject* folder, bool& canDelete)
    {
        return Operation(L"CanDeleteFolderAndContents", [&](KMComException& status) {
            const auto type = status.Require(GetObjectClass(folder));
            // The first two classes are accepted without a look at their contents; only other
            // folders are tested as templates.
            canDelete = ClassIsDerivedFrom(type, L"Folder") || ClassIsDerivedFrom(type, L"PbsV2Container")
                        || CanDeletePbsV2TemplateContainer(folder);
        });
    }

    bool CanDeletePbsV2TemplateContainer(KMObject* folder)
    {
        bool canDelete = false;
        // Hands a failure inside the walk on to the caller, so that it is not mistaken for a plain
        // "no".
        KMComException().Check(Operation(L"CanDeletePbsV2TemplateContainer", [&](KMComException& status) {
            const WalkGuard::Level guarded(m_guard, folder);
            // A folder of any other class counts as deletable and ends the descent, so what lies
            // below it is not visited.
            canDelete = !ClassIsDerivedFrom(status.Require(GetObjectClass(folder)), L"PbsV2TemplateContainer")
                        || IsUnusedTemplate(folder);
        }));
        return canDelete;
    }

    bool IsUnusedTemplate(KMObject* pbsTemplate)
    {
        // Templates that share their subfolders are reached on very many roads.
        const long id = GetObjectOID(pbsTemplate);
        // Id 0 is not taken as known, even though the insert below may have stored it, since it
        // cannot tell one object from another.
        if (id != 0 && m_unusedTemplates.contains(id))
            return true;
        if (GetValueCount(QueryAttribute(pbsTemplate, L"PbsV2ContainersUsingThisTemplate")) > 0)
            return false;

        // Templates spell the relationship with a small f.
        const auto subfolders = QueryAttribute(pbsTemplate, L"Subfolders");
        // Entries without a value are skipped, and the first subfolder that cannot go settles the
        // matter. A template with no subfolders passes.
        for (long index = 1, count = GetValueCount(subfolders); index <= count; ++index) {
            if (AttributeHasValue(subfolders, index)
                && !CanDeletePbsV2TemplateContainer(GetAttributeObject(subfolders, index)))
                return false;
        }
        // Reached only when everything below has passed. Templates in use need no such record,
        // because one "no" ends the whole walk.
        m_unusedTemplates.insert(id);
        return true;
    }

    WalkGuard m_guard;
    std::unordered_set<long> m_unusedTemplates;
};

} // namespace

HRESULT Main::CanDeleteFolder(BSTR request)
{
    return Serve<CanDeleteFolderHandler>(activity, Writer::Handler, request, ParseFailure::Layer);
}
