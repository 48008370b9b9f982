// GetMultipleObjectAttributes: the attributes of a list of objects, case by case.
#include "dataservices/kestrova/attributeviewhandler.h"

namespace {

constexpr auto schema = AttributeViewTable();

class GetMultipleObjectAttributesHandler : public AttributeViewHandler {
public:
    using AttributeViewHandler::AttributeViewHandler;

    HRESULT EndElement(int) override
    {
        return Operation(L"Kestrova::KMDBGetMultipleObjectAttributes", [this](KMComException& status) {
            if (m_request.multipleOIDs.IsEmpty())
                status.ThrowAt(Here(), E_FAIL, L"No item provided for attributes display");
            WriteListedObjects(status);
        });
    }
};

using GetMultipleObjectAttributesSchema = Schema<schema>;
using GetMultipleObjectAttributesParser =
    RequestParser<GetMultipleObjectAttributesSchema, GetMultipleObjectAttributesHandler>;

} // namespace

HRESULT Main::GetMultipleObjectAttributes(BSTR request)
{
    return Serve<GetMultipleObjectAttributesParser>(L"Kestrova::GetMultipleObjectAttributes", Writer::BeginEnd,
                                                    request);
}
