#include "dataservices/dataserviceinclude/requestparser.h"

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
        if (id != attributeId)
            continue;
        if (value.type == ValueType::Integer)
            *std::get<long*>(field) = value.value.integer;
        else if (value.type == ValueType::Boolean)
            *std::get<bool*>(field) = value.value.boolean;
        else
            *std::get<HeapWString*>(field) = value.value.string;
        return S_OK;
    }
    return E_INVALIDARG;
}
