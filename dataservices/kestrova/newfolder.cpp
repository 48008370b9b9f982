#include "dataservices/kestrova/newfolder.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/fetchobject.h"

NewFolderPlace::NewFolderPlace(KMComException& status, const Main& main, long parentId)
    : m_parent(parentId > 0 ? FetchObject(status, main, parentId, Missing::ParentFolder) : nullptr),
      m_response(main.Response())
{
}

void NewFolderPlace::Settle(KMComException& status, KMObject* folder) const
{
    if (m_parent)
        AddToRelationship(m_parent, L"SubFolders", status.Require(folder));
    status.Call(m_response, &KMQResponse::WriteRaw, std::to_wstring(GetObjectOID(folder)));
}
