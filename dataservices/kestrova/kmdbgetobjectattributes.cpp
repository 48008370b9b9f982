// GetObjectAttributes: the attributes of one object, or of a list of objects, case by case.
#include "dataservices/kestrova/attributeviewhandler.h"

namespace {

constexpr auto schema = AttributeViewTable(IntegerAttribute(L"OID", idOID));

class GetObjectAttributesHandler : public AttributeViewHandler {
public:
    using AttributeViewHandler::AttributeViewHandler;

    HRESULT EndElement(int) override
    {
        return Operation(L"Kestrova::KMDBGetObjectAttributes", [this](KMComException& status) {
            if (m_request.multipleOIDs.IsEmpty())
                WriteOneObject();
            else
                WriteListedObjects(status);
        });
    }
};

using GetObjectAttributesSchema = Schema<schema>;
using GetObjectAttributesParser = RequestParser<GetObjectAttributesSchema, GetObjectAttributesHandler>;

} // namespace

HRESULT Main::GetObjectAttributes(BSTR request)
{
    return Serve<GetObjectAttributesParser>(L"Kestrova::GetObjectAttributes", Writer::BeginEnd, request);
}
