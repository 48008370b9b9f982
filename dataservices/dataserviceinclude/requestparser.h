// What the parsers and handlers of all requests have in common.
#pragma once

#include "globalinclude/heapwstring.h"
#include "globalinclude/saxschemaparser.h"

#include <optional>
#include <span>
#include <variant>

// The id of a request's own element, in every schema table.
inline constexpr int idRequest = 0;

template <const auto& table>
class Schema : public SAXSchemaParser {
public:
    const SchemaEntry* GetSchemaTable() const override { return std::data(table); }
};

// For GetChildHandler, where one child is possible: any other is an E_INVALIDARG.
HRESULT OfferChildHandler(int childId, int expectedId, SAXSchemaElementHandler& child,
                          SAXSchemaElementHandler** handler) noexcept;

// Hands the request's element to a handler of its own.
template <class RequestSchema, class Handler>
class RequestParser final : public RequestSchema {
public:
    using Service = typename Handler::Service;

    explicit RequestParser(Service& service) : m_handler(service) {}

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        return OfferChildHandler(childId, idRequest, m_handler, handler);
    }

    // A handler that can take back its work hears how the whole text went, since the reader may still fail after
    // the element.
    HRESULT Parse(BSTR xml)
    {
        const HRESULT hr = RequestSchema::Parse(xml);
        if constexpr (requires { m_handler.ParseEnded(hr); })
            m_handler.ParseEnded(hr);
        return hr;
    }

private:
    Handler m_handler;
};

// Where a handler keeps the attribute with this id. The field has the type that the schema declares.
struct AttributeField {
    int id;
    std::variant<long*, std::optional<long>*, bool*, HeapWString*> field;
};

// For Attribute: an id that has no field is an E_INVALIDARG. A null value is stored as 0 or false.
HRESULT StoreAttribute(int attributeId, const TypedValue& value, std::span<const AttributeField> fields);
