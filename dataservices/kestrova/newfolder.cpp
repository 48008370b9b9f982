/*
 * Looks up the parent's SubFolders relationship before a folder is created, creates the folder
 * through its class, then adds it to that relationship and writes its id to the response.
 */
#include "dataservices/kestrova/newfolder.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/fetchobject.h"
#include "globalinclude/operation.h"

namespace {

Ptr<KMAttribute> GetSubFolders(KMComException& status, const Main& main, long parentId)
{
    // The null result makes Settle skip the relationship; with a parentId of 0 it only answers the
    // id.
    if (parentId <= 0)
        return nullptr;
    return GetRelationship(FetchObject(status, main, parentId, Missing::ParentFolder), L"SubFolders");
}

} // namespace

KMObject* NewFolder::Make(KMComException& status, KMClass* type)
{
    m_folder = status.Get(type, &KMClass::CreateInstance);
    return m_folder;
}

void NewFolder::Conclude(HRESULT result) noexcept
{
    if (m_folder && FAILED(result))
        Undo([this] { TryCall(m_folder.Get(), &KMObject::Delete); });
    // Cleared after a success too, or the destructor's Conclude(E_ABORT) would delete a folder
    // that was kept.
    m_folder = nullptr;
}

NewFolderPlace::NewFolderPlace(KMComException& status, const Main& main, long parentId)
    : m_subFolders(GetSubFolders(status, main, parentId)), m_response(main.Response())
{
}

void NewFolderPlace::Settle(KMComException& status, const NewFolder& folder) const
{
    if (m_subFolders)
        AddToRelationship(m_subFolders, status.Require(folder.Get()));
    status.Call(m_response, &KMQResponse::WriteRaw, std::to_wstring(GetObjectOID(folder.Get())));
}
