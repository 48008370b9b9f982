// SetObjectAttributes: sets values of one object, case by case. The XML mirrors that of the attribute views.
#include "dataservices/kestrova/accessrule.h"
#include "dataservices/kestrova/objectvaluehandlers.h"

namespace {

// clang-format off
constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"Attributes", idRequest),
        IntegerAttribute(L"OID", idOID), StringAttribute(L"ClassView", idClassView),
        AllowedChild(idCase),
    EndOfElement(),
    Element(L"Case", idCase),
        StringAttribute(L"Name", idName), BooleanAttribute(L"Local", idUnused),
        AllowedChild(idAttribute),
    EndOfElement(),
    Element(L"Attribute", idAttribute),
        StringAttribute(L"Name", idName), StringAttribute(L"DataType", idUnused),
        StringAttribute(L"Multiplicity", idUnused),
        AllowedChild(idVector), AllowedChild(idString), AllowedChild(idReal), AllowedChild(idObject),
        AllowedChild(idBoolean), AllowedChild(idDate), AllowedChild(idEnum), AllowedChild(idInteger),
    EndOfElement(),
    Element(L"Vector", idVector),
        IntegerAttribute(L"Count", idUnused),
        AllowedChild(idString), AllowedChild(idReal), AllowedChild(idObject), AllowedChild(idBoolean),
        AllowedChild(idDate), AllowedChild(idEnum), AllowedChild(idInteger),
    EndOfElement(),
    Element(L"String", idString),   StringAttribute(L"Data", idData), IntegerAttribute(L"Index", idIndex), EndOfElement(),
    Element(L"Boolean", idBoolean), StringAttribute(L"Data", idData), IntegerAttribute(L"Index", idIndex), EndOfElement(),
    Element(L"Date", idDate),       StringAttribute(L"Data", idData), IntegerAttribute(L"Index", idIndex), EndOfElement(),
    Element(L"Enum", idEnum),       StringAttribute(L"Data", idData), IntegerAttribute(L"Index", idIndex), EndOfElement(),
    Element(L"Integer", idInteger),
        StringAttribute(L"Data", idData), IntegerAttribute(L"Index", idIndex),
        StringAttribute(L"Prefix", idPrefix), StringAttribute(L"Postfix", idPostfix),
        StringAttribute(L"Substitution", idSubstitution),
    EndOfElement(),
    Element(L"Real", idReal),
        StringAttribute(L"Data", idData), IntegerAttribute(L"Index", idIndex), StringAttribute(L"Units", idUnits),
        StringAttribute(L"Prefix", idPrefix), StringAttribute(L"Postfix", idPostfix),
        StringAttribute(L"Substitution", idSubstitution),
    EndOfElement(),
    Element(L"Object", idObject),
        IntegerAttribute(L"OID", idOID), StringAttribute(L"DisplayName", idUnused), IntegerAttribute(L"Index", idUnused),
    EndOfElement(),
    EndOfTable(),
};
// clang-format on

// A Vector only groups values: each carries its own index.
class ObjectVectorHandler : public DefaultSAXSchemaElementHandler {
public:
    explicit ObjectVectorHandler(const ValueTarget& target) noexcept : m_target(target) {}

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        const std::pair<int, ValueHandler*> values[] = {
            {idString, &m_string}, {idReal, &m_real},        {idObject, &m_object},   {idBoolean, &m_boolean},
            {idDate, &m_date},     {idEnum, &m_enumeration}, {idInteger, &m_integer},
        };
        for (const auto& [id, value] : values) {
            if (id == childId)
                *handler = value;
        }
        return *handler ? S_OK : E_INVALIDARG;
    }

private:
    const ValueTarget& m_target;
    ObjectStringHandler m_string{m_target};
    ObjectRealHandler m_real{m_target};
    ObjectObjectHandler m_object{m_target};
    ObjectBooleanHandler m_boolean{m_target};
    ObjectDateHandler m_date{m_target};
    ObjectEnumerationHandler m_enumeration{m_target};
    ObjectIntegerHandler m_integer{m_target};
};

// An element that gives the values inside it one name of their target.
class NamingHandler : public DefaultSAXSchemaElementHandler {
public:
    explicit NamingHandler(HeapWString& name) noexcept : m_name(name) {}

    HRESULT StartElement(int) override
    {
        m_name = {};
        return S_OK;
    }

    HRESULT Attribute(int id, TypedValue value) override
    {
        if (id == idName)
            m_name = value.value.string;
        return S_OK;
    }

private:
    HeapWString& m_name;
};

class ObjectAttributeHandler : public NamingHandler {
public:
    explicit ObjectAttributeHandler(ValueTarget& target) noexcept
        : NamingHandler(target.attributeName), m_vector(target)
    {
    }

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        if (childId != idVector)
            return m_vector.GetChildHandler(childId, handler);
        *handler = &m_vector;
        return S_OK;
    }

private:
    ObjectVectorHandler m_vector;
};

class ObjectCaseHandler : public NamingHandler {
public:
    explicit ObjectCaseHandler(ValueTarget& target) noexcept : NamingHandler(target.caseName), m_attribute(target) {}

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        return OfferChildHandler(childId, idAttribute, m_attribute, handler);
    }

private:
    ObjectAttributeHandler m_attribute;
};

class SetObjectAttributesHandler : public DefaultSAXSchemaElementHandler {
public:
    using Service = Main;

    explicit SetObjectAttributesHandler(Main& main) noexcept : m_target{main} {}

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        return OfferChildHandler(childId, idCase, m_case, handler);
    }

    HRESULT Attribute(int id, TypedValue value) override
    {
        if (id == idOID)
            return TakeObject(value.value.integer);
        m_target.classView = value.value.string;
        return S_OK;
    }

private:
    // The access rule is asked here, before any value is read. A deleted object fails with the host's own error.
    HRESULT TakeObject(long id)
    {
        return AnonymousOperation([&](KMComException& status) {
            m_target.object = status.Get(m_target.main.ObjectStore(), &KMObjectStore::GetObject, id);
            if (m_target.object)
                RequireAccess(status, m_target.main, m_target.object, editRefusal);
        });
    }

    ValueTarget m_target;
    ObjectCaseHandler m_case{m_target};
};

using SetObjectAttributesSchema = Schema<schema>;
using SetObjectAttributesParser = RequestParser<SetObjectAttributesSchema, SetObjectAttributesHandler>;

} // namespace

// The activity is known by this name.
HRESULT Main::SetObjectAttributes(BSTR request)
{
    return Serve<SetObjectAttributesParser>(L"Pellmora::SetObjectAttributes", Writer::Handler, request);
}
