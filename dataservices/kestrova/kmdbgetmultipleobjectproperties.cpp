// GetMultipleObjectProperties: the property rows of a list of objects.
#include "dataservices/kestrova/idlist.h"
#include "dataservices/kestrova/propertywriter.h"
#include "dataservices/kestrova/requesthandler.h"

namespace {

enum { idMultipleOIDs = 1 };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"GetMultipleObjectProperties", idRequest),
    StringAttribute(L"MultipleOIDs", idMultipleOIDs),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    HeapWString multipleOIDs;
};

class GetMultipleObjectPropertiesHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {{idMultipleOIDs, &m_request.multipleOIDs}};
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        constexpr const wchar_t* activity = L"Kestrova::KMDBGetMultipleObjectProperties";
        return Operation(activity, [this](KMComException& status) {
            if (m_request.multipleOIDs.IsEmpty())
                status.ThrowAt(Here(), E_FAIL, L"No item provided for properties display");
            const KMDBGetObjectProperties write(m_main, activity);
            WriteObjectList(status, m_main, L"ObjectProperties", m_request.multipleOIDs, write);
        });
    }
};

using GetMultipleObjectPropertiesSchema = Schema<schema>;
using GetMultipleObjectPropertiesParser =
    RequestParser<GetMultipleObjectPropertiesSchema, GetMultipleObjectPropertiesHandler>;

} // namespace

HRESULT Main::GetMultipleObjectProperties(BSTR request)
{
    return Serve<GetMultipleObjectPropertiesParser>(L"Kestrova::GetMultipleObjectProperties", Writer::BeginEnd,
                                                    request);
}
