// CreateFolder: makes an object of a class under a parent folder, and answers its id.
#include "dataservices/kestrova/accessrule.h"
#include "dataservices/kestrova/newfolder.h"
#include "dataservices/kestrova/requesthandler.h"

namespace {

enum { idClass = 1, idDisplayName, idParentOID };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"CreateFolder", idRequest),
    StringAttribute(L"Class", idClass),
    StringAttribute(L"DisplayName", idDisplayName),
    IntegerAttribute(L"ParentOID", idParentOID),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    HeapWString className;
    HeapWString displayName;
    long parentOID = 0;
};

class CreateFolderHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {
            {idClass, &m_request.className},
            {idDisplayName, &m_request.displayName},
            {idParentOID, &m_request.parentOID},
        };
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        return Operation(L"KMDBCreateFolder", [this](KMComException& status) {
            const auto type = status.Get(m_main.ClassStore(), &KMClassStore::GetClass, m_request.className);
            RequireAccess(status, m_main, nullptr, L"You need to be a member of a user discipline to create a folder.");
            const NewFolderPlace place(status, m_main, m_request.parentOID);

            const bool isNamed = ClassIsDerivedFrom(type, L"Folder");

            KMObject* const folder = m_created.Make(status, type);
            if (isNamed)
                status.Call(folder, &KMObject::SetName, Variant(), m_request.displayName);
            place.Settle(status, m_created);
        });
    }

    // The new folder is kept only once the whole request text has been read.
    void ParseEnded(HRESULT result) noexcept { m_created.Conclude(result); }

private:
    NewFolder m_created;
};

using CreateFolderSchema = Schema<schema>;
using CreateFolderParser = RequestParser<CreateFolderSchema, CreateFolderHandler>;

} // namespace

HRESULT Main::CreateFolder(BSTR request)
{
    return Serve<CreateFolderParser>(L"Kestrova::CreateFolder", Writer::Handler, request);
}
