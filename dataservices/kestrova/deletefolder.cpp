// DeleteFolder: deletes a folder with all that is under it, and reports what it deleted. Each folder is tested
// only when the walk reaches it, so a refusal stops the request part way. Folders filed among each other's contents
// can lead the walk back to a folder that it is deleting already; that folder is passed over there, and reported
// and deleted once, where the walk entered it.
#include "dataservices/dataserviceinclude/walkguard.h"
#include "dataservices/kestrova/accessrule.h"
#include "dataservices/kestrova/folderhandler.h"

namespace {

constexpr const wchar_t* activity = L"Kestrova::DeleteFolder";
constexpr auto schema = FolderTable(L"DeleteFolder");

using DeleteFolderSchema = Schema<schema>;

// From the last position to the first, so that a deletion does not move the objects still to come.
void ForEachBackwards(KMObject* folder, const wchar_t* name, FunctionRef<void(KMObject*)> visit)
{
    const auto relationship = QueryAttribute(folder, name);
    for (long index = GetValueCount(relationship); index >= 1; --index) {
        if (AttributeHasValue(relationship, index))
            visit(GetAttributeObject(relationship, index));
    }
}

class DeleteFolderHandler final : public FolderHandler<DeleteFolderSchema> {
public:
    using FolderHandler::FolderHandler;

    // The report is left open, for the member's EndResponse.
    HRESULT EndElement(int) override
    {
        return Operation(activity, [this](KMComException& status) {
            if (!m_request.folder)
                return;
            status.Check(m_main.AddAttribute(L"ForFolderItem", std::to_wstring(m_request.folderID)));
            m_main.WriteStartElement(L"DeleteFolderReport");
            status.Check(DeleteFolderAndContents(m_request.folder));
        });
    }

private:
    // A folder on the walk's own path has been tested and is reported already. It stays in the relationship that
    // led back to it, and is deleted when the walk returns to it, so no position of that relationship moves.
    HRESULT DeleteFolderAndContents(KMObject* folder)
    {
        if (m_guard.IsOnPath(folder))
            return S_OK;
        return Operation(L"DeleteFolderAndContents", [&](KMComException& status) {
            const WalkGuard::Level guarded(m_guard, folder);
            if (!ClassIsDerivedFrom(status.Require(GetObjectClass(folder)), L"FolderBase"))
                status.ThrowAt(Here(), E_FAIL, L"Item sent for deletion was not of class folder");
            RequireAccess(status, m_main, folder, L"Folders can be deleted only by the Folder Owner.");

            AddNameAndId(status, folder);
            m_main.WriteStartElement(L"DeletedFolder");
            ForEachBackwards(folder, L"Contents", [&](KMObject* item) { DeleteItem(status, item); });
            ForEachBackwards(folder, L"SubFolders",
                             [&](KMObject* subFolder) { status.Check(DeleteFolderAndContents(subFolder)); });
            m_main.WriteEndElement();
            status.Call(folder, &KMObject::Delete);
        });
    }

    void DeleteItem(KMComException& status, KMObject* item)
    {
        const auto type = status.Require(GetObjectClass(item));
        const bool isGlobals = ClassIsDerivedFrom(type, L"GlobalsClass");
        if (ClassIsDerivedFrom(type, L"VRNQ") || isGlobals)
            return;
        // A folder filed here is deleted as a subfolder is, so that the access rule is asked about it and none of
        // its tree is left behind.
        if (ClassIsDerivedFrom(type, L"FolderBase")) {
            status.Check(DeleteFolderAndContents(item));
            return;
        }

        AddNameAndId(status, item);
        m_main.WriteElement(L"DeletedItem");
        status.Call(item, &KMObject::Delete);
    }

    void AddNameAndId(KMComException& status, KMObject* object)
    {
        status.Check(m_main.AddAttribute(L"Name", GetObjectName(object, false)));
        status.Check(m_main.AddAttribute(L"OID", std::to_wstring(GetObjectOID(object))));
    }

    WalkGuard m_guard;
};

} // namespace

HRESULT Main::DeleteFolder(BSTR request)
{
    return Serve<DeleteFolderHandler>(activity, Writer::Helpers, request, ParseFailure::Layer);
}
