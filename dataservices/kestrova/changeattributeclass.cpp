// ChangeAttributeClass: gives an object another class.
#include "dataservices/kestrova/accessrule.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/requesthandler.h"

namespace {

constexpr const wchar_t* activity = L"Kestrova::ChangeAttributeClass";

// These ids tie the schema to Attribute, so a new attribute needs an id here, an entry in the
// schema and a row in the table of fields.
enum { idOID = 1, idNewClass };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"ChangeAttributeClass", idRequest),
    IntegerAttribute(L"OID", idOID),
    StringAttribute(L"NewClass", idNewClass),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    // A request that leaves OID out keeps 0 here, which goes to the host's lookup like any other
    // id.
    long oid = 0;
    HeapWString newClass;
};

class ChangeAttributeClassHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {{idOID, &m_request.oid}, {idNewClass, &m_request.newClass}};
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        // The work waits for the end of the element, because both attributes must have been stored
        // by then.
        return Operation(activity, [this](KMComException& status) {
            const auto object = FetchObject(status, m_main, m_request.oid, Missing::Item);
            // The access rule needs the fetched object, and must pass before anything is changed.
            // ChangeClass comes last, so a refusal or an unknown class leaves the object as it
            // was.
            RequireAccess(status, m_main, object, editRefusal);
            const auto newClass = status.Get(m_main.ClassStore(), &KMClassStore::GetClass, m_request.newClass);
            status.Call(object, &KMObject::ChangeClass, newClass);
        });
    }
};

using ChangeAttributeClassSchema = Schema<schema>;
using ChangeAttributeClassParser = RequestParser<ChangeAttributeClassSchema, ChangeAttributeClassHandler>;

} // namespace

HRESULT Main::ChangeAttributeClass(BSTR request)
{
    return Serve<ChangeAttributeClassParser>(activity, Writer::BeginEnd, request);
}
