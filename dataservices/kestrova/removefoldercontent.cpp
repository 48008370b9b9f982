// RemoveFolderContent: takes objects out of a folder, and deletes those that the folder owns.
#include "dataservices/kestrova/accessrule.h"
#include "dataservices/kestrova/folderhandler.h"

namespace {

constexpr const wchar_t* activity = L"Kestrova::RemoveFolderContent";
constexpr auto schema = FolderAndObjectsTable(L"RemoveFolderContent");
constexpr MissingText missingFolder{L"The containing folder no longer exists in the workspace."};

using RemoveFolderContentSchema = Schema<schema>;

class RemoveFolderContentsHandler final : public FolderHandler<RemoveFolderContentSchema> {
public:
    using FolderHandler::FolderHandler;

    HRESULT SimpleChildElement(int, TypedValue value) override
    {
        return Operation(activity, [&](KMComException& status) {
            Remove(status, FetchObject(status, m_main, value.value.integer, Missing::Item), m_request.folder);
        });
    }

private:
    Ptr<KMObject> FetchFolder(KMComException& status, long id) const override
    {
        return id > 0 ? FetchObject(status, m_main, id, missingFolder) : nullptr;
    }

    // Without a folder, what has no owner is deleted, and so is any folder.
    void Remove(KMComException& status, KMObject* object, KMObject* folder) const
    {
        const auto type = status.Require(GetObjectClass(object));
        const bool isFolder = ClassIsDerivedFrom(type, L"Folder");
        const bool isOwnedHere = com::IsSameObject(GetParentFolder(object), folder);
        const bool deletes = isOwnedHere || (isFolder && !folder);

        // Whoever may delete a folder may delete the objects in it.
        const bool asksAboutFolder = deletes && folder && !ClassIsDerivedFrom(type, L"FolderBase");
        RequireAccess(status, m_main, asksAboutFolder ? folder : object,
                      L"Objects can be removed only by the Object Owner.");

        // Taken before the delete, so that a folder without contents fails the request with nothing changed.
        Ptr<KMAttribute> contents;
        if (folder || !deletes)
            contents = GetRelationship(folder, L"Contents");

        if (deletes)
            status.Call(object, &KMObject::Delete);
        if (contents)
            RemoveFromRelationship(contents, object);
    }
};

} // namespace

HRESULT Main::RemoveFolderContent(BSTR request)
{
    return Serve<RemoveFolderContentsHandler>(activity, Writer::Handler, request);
}
