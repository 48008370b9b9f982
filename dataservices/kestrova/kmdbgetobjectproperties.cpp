// GetObjectProperties: the property rows of one object, or of a list of objects.
#include "dataservices/kestrova/idlist.h"
#include "dataservices/kestrova/propertywriter.h"
#include "dataservices/kestrova/requesthandler.h"

namespace {

enum { idOID = 1, idMultipleOIDs };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"GetObjectProperties", idRequest),
    IntegerAttribute(L"OID", idOID),
    StringAttribute(L"MultipleOIDs", idMultipleOIDs),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    long oid = 0;
    HeapWString multipleOIDs;
};

class GetObjectPropertiesHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {{idOID, &m_request.oid}, {idMultipleOIDs, &m_request.multipleOIDs}};
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        constexpr const wchar_t* activity = L"Kestrova::KMDBGetObjectProperties";
        return Operation(activity, [this](KMComException& status) {
            const KMDBGetObjectProperties write(m_main, activity);
            if (m_request.multipleOIDs.IsEmpty())
                WriteLoneObject(m_main, m_request.oid, write);
            else
                WriteObjectList(status, m_main, L"ObjectProperties", m_request.multipleOIDs, write);
        });
    }
};

using GetObjectPropertiesSchema = Schema<schema>;
using GetObjectPropertiesParser = RequestParser<GetObjectPropertiesSchema, GetObjectPropertiesHandler>;

} // namespace

HRESULT Main::GetObjectProperties(BSTR request)
{
    return Serve<GetObjectPropertiesParser>(L"Kestrova::GetObjectProperties", Writer::BeginEnd, request);
}
