#include "dataservices/dataserviceinclude/requestparser.h"

namespace {

void Store(auto& integer, const TypedValue& value) noexcept
{
    integer = value.value.integer;
}

void Store(bool& flag, const TypedValue& value) noexcept
{
    flag = value.value.boolean;
}

void Store(HeapWString& text, const TypedValue& value)
{
    text = value.value.string;
}

} // namespace

HRESULT OfferChildHandler(int childId, int expectedId, SAXSchemaElementHandler& child,
                          SAXSchemaElementHandler** handler) noexcept
{
    if (childId != expectedId)
        return E_INVALIDARG;
    *handler = &child;
    return S_OK;
}

HRESULT StoreAttribute(int attributeId, const TypedValue& value, std::span<const AttributeField> fields)
{
    for (const auto& [id, field] : fields) {
        if (id == attributeId) {
            std::visit([&](auto* target) { Store(*target, value); }, field);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}
