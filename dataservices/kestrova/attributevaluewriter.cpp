#include "dataservices/kestrova/attributevaluewriter.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/affixes.h"
#include "globalinclude/operation.h"

namespace {

// ---- The leaves. A single value has no index.

struct Units {
    Bstr name;
    Bstr displayName;
};

class LeafWriter {
public:
    LeafWriter(const ResponseWriter& out, ValueIndex index) noexcept : m_out(out), m_index(index) {}

    HRESULT WriteBool(const AttributeValue<bool>& data) const
    {
        return Write(L"KMDBGetObjectAttributes::WriteBool", L"Boolean", {Data(data), IsSet(data), Index()});
    }

    // As a VT_R8, not a VT_DATE.
    HRESULT WriteDate(const AttributeValue<DATE>& data) const
    {
        return Write(L"KMDBGetObjectAttributes::WriteDate", L"Date", {Data(data), IsSet(data), Index()});
    }

    HRESULT WriteString(const AttributeValue<Bstr>& data) const
    {
        return Write(L"KMDBGetObjectAttributes::WriteString", L"String", {Data(data), IsSet(data), Index()});
    }

    HRESULT WriteEnumeration(const AttributeValue<Bstr>& data, const Bstr& enumeration) const
    {
        return Write(L"KMDBGetObjectAttributes::WriteEnumeration", L"Enum",
                     {Data(data), {L"Name", enumeration}, IsSet(data), Index()});
    }

    HRESULT WriteInteger(const AttributeValue<long>& data, const Affixes& affixes) const
    {
        return Write(L"KMDBGetObjectAttributes::WriteInteger", L"Integer", {Data(data), IsSet(data), Index()},
                     &affixes);
    }

    HRESULT WriteReal(const AttributeValue<double>& data, const Units& units, const Bstr& quantity,
                      const Affixes& affixes) const
    {
        const std::initializer_list<NamedValue> attributes = {
            Data(data),
            IsSet(data),
            Index(),
            {L"Units", units.name},
            {L"UnitsDisplay", units.displayName},
            {L"UnitsType", quantity},
        };
        return Write(L"KMDBGetObjectAttributes::WriteReal", L"Real", attributes, &affixes);
    }

    HRESULT WriteObject(KMObject* object, bool isTable) const
    {
        const bool isSet = object != nullptr;
        const std::initializer_list<NamedValue> attributes = {
            {L"OID", GetObjectOID(object), isSet},
            {L"Name", GetObjectName(object, true), isSet},
            {L"IsSet", isSet},
            {L"Table", 1, isTable},
            Index(),
        };
        return Write(L"KMDBGetObjectAttributes::WriteObject", L"Object", attributes);
    }

private:
    static NamedValue Data(const auto& data) { return {L"Data", data.value, data.isSet}; }
    static NamedValue IsSet(const auto& data) { return {L"IsSet", data.isSet}; }
    NamedValue Index() const { return {L"Index", ToVariant(m_index), m_index.has_value()}; }

    HRESULT Write(const wchar_t* activity, const wchar_t* element, std::initializer_list<NamedValue> attributes,
                  const Affixes* affixes = nullptr) const
    {
        return Operation(activity, [&](KMComException& status) {
            status.Check(m_out.Add(attributes));
            if (affixes)
                status.Check(AddAffixes(m_out, *affixes));
            status.Check(m_out.WriteElement(element));
        });
    }

    const ResponseWriter& m_out;
    ValueIndex m_index;
};

// ---- Where the two paths differ

// What the referenced objects are: a class, or the view that they are shown through.
struct Referenced {
    const wchar_t* label = L"AttributeClass";
    Bstr name = {};
};

Referenced ReferencedBy(KMComException& status, const Ptr<KMAttribute>& attribute, bool)
{
    return {.name = GetClassName(status.Get(attribute, &KMAttribute::GetAttributeClass))};
}

Referenced ReferencedBy(KMComException& status, const Ptr<KMViewAttribute>& attribute, bool isVector)
{
    if (const auto source = isVector ? status.Get(attribute, &KMViewAttribute::GetSourceAttribute, 1) : nullptr)
        return ReferencedBy(status, source, isVector);

    const auto definition = status.Get(attribute, &KMViewAttribute::GetDefinition);
    const auto view = status.Get(definition, &KMViewAttributeDefinition::GetClassView);
    return {L"AttributeClassView", status.Get(view, &KMClassView::GetName)};
}

// An attribute without an enumeration has an empty name for it, on both paths.
Bstr NameOrEmpty(KMComException& status, const Ptr<KMEnumeration>& enumeration)
{
    return enumeration ? status.Get(enumeration, &KMEnumeration::GetName) : L"";
}

Bstr EnumerationNameOf(KMComException& status, const Ptr<KMAttribute>& attribute, bool isVector)
{
    const auto definition = status.Require(status.Get(attribute, &KMAttribute::GetDefinition));
    if (!isVector)
        return NameOrEmpty(status, TryGet(definition, &KMAttributeDefinition::GetEnumeration));
    return TryGet(status.Get(definition, &KMAttributeDefinition::GetEnumeration), &KMEnumeration::GetName).Text();
}

Bstr EnumerationNameOf(KMComException& status, const Ptr<KMViewAttribute>& attribute, bool)
{
    const auto definition = status.Get(attribute, &KMViewAttribute::GetDefinition);
    return NameOrEmpty(status, status.Get(definition, &KMViewAttributeDefinition::GetEnumeration));
}

// The value that refers to an object: the object itself, or a view of it.
Ptr<KMObject> ReadReference(const Ptr<KMAttribute>& attribute, ValueIndex index)
{
    return CoerceAttributeToObject(attribute, index);
}

Ptr<KMObjectView> ReadReference(const Ptr<KMViewAttribute>& attribute, ValueIndex index)
{
    return CoerceAttributeToObjectView(attribute, index);
}

Ptr<KMObject> ReferencedObject(const Ptr<KMObject>& object)
{
    return object;
}

Ptr<KMObject> ReferencedObject(const Ptr<KMObjectView>& view)
{
    return GetObjectFromView(view);
}

long CountOf(KMComException& status, const Ptr<KMAttribute>& attribute)
{
    return status.Get(attribute, &KMAttribute::GetCount);
}

long CountOf(KMComException&, const Ptr<KMViewAttribute>& attribute)
{
    return TryGet(attribute, &KMViewAttribute::GetCount);
}

// ---- The common road

template <HostAttribute Attribute>
class ValueWriter {
public:
    ValueWriter(KMComException& status, ResponseWriter& out, const Ptr<Attribute>& attribute, const ValueFormat& format)
        : m_status(status), m_out(out), m_attribute(attribute), m_format(format)
    {
    }

    void WriteSingle()
    {
        ReadWhatValuesShare(false);
        WriteValue({});
    }

    void WriteVector()
    {
        const long count = CountOf(m_status, m_attribute);
        m_status.Check(m_out.Add(L"Count", count));
        if (m_format.type == AttributeType::Object)
            m_referenced = ReferencedBy(m_status, m_attribute, true);
        ReadWhatValuesShare(true);
        AddWhatValuesShare();
        m_status.Check(m_out.StartElement(L"Vector"));
        m_status.Check(m_out.Clear());

        // The leaves of a vector give even a view's name as their class.
        m_referenced.label = L"AttributeClass";
        for (long index = 1; m_format.type && index <= count; ++index)
            WriteValue(index);
        m_status.Check(m_out.EndElement(L"Vector"));
    }

private:
    void ReadWhatValuesShare(bool isVector)
    {
        if (m_format.type == AttributeType::Real) {
            m_units.name = GetAttributeUnitsForUnitSet(m_attribute, m_format.unitSet);
            m_units.displayName = GetAttributeUnitDisplayName(m_attribute, m_units.name);
        } else if (m_format.type == AttributeType::Enum) {
            m_enumeration = EnumerationNameOf(m_status, m_attribute, isVector);
        }
    }

    // A view's Vector does not name the enumeration.
    void AddWhatValuesShare() const
    {
        if (m_format.type == AttributeType::Object)
            m_status.Check(m_out.Add(m_referenced.label, m_referenced.name));
        else if (m_format.type == AttributeType::Real)
            m_status.Check(m_out.Add({{L"Units", m_units.name}, {L"UnitsDisplay", m_units.displayName}}));
        else if (m_format.type == AttributeType::Enum && std::same_as<Attribute, KMAttribute>)
            IgnoreResult(m_out.Add(L"EnumName", m_enumeration));
    }

    void WriteValue(ValueIndex index)
    {
        if (m_format.type)
            m_status.Check(WriteLeaf(*m_format.type, index));
        m_status.Check(m_out.Clear());
    }

    HRESULT WriteLeaf(AttributeType type, ValueIndex index)
    {
        const LeafWriter leaf(m_out, index);
        switch (type) {
        case AttributeType::String:
            return leaf.WriteString(CoerceAttributeToString(m_attribute, index));
        case AttributeType::Enum:
            return leaf.WriteEnumeration(CoerceAttributeToString(m_attribute, index), m_enumeration);
        case AttributeType::Date:
            return leaf.WriteDate(CoerceAttributeToDate(m_attribute, index));
        case AttributeType::Boolean:
            return leaf.WriteBool(CoerceAttributeToBoolean(m_attribute, index));
        case AttributeType::Integer: {
            const auto data = CoerceAttributeToInteger(m_attribute, index);
            return leaf.WriteInteger(data, GetAffixes(m_status, m_attribute, index.value_or(0)));
        }
        case AttributeType::Real: {
            // A single value seen through a view asks for its quantity before the value.
            const bool isQuantityFirst = std::same_as<Attribute, KMViewAttribute> && !index;
            Bstr quantity = isQuantityFirst ? QuantityName() : Bstr();
            const auto data = CoerceAttributeToReal(m_attribute, index, m_units.name);
            if (!isQuantityFirst)
                quantity = QuantityName();
            return leaf.WriteReal(data, m_units, quantity, GetAffixes(m_status, m_attribute, index.value_or(0)));
        }
        case AttributeType::Object: {
            // A single reference names what it refers to once its value is read; a vector did so before its values.
            const auto reference = ReadReference(m_attribute, index);
            if (!index)
                m_referenced = ReferencedBy(m_status, m_attribute, false);
            m_status.Check(m_out.Add(m_referenced.label, m_referenced.name));
            return leaf.WriteObject(ReferencedObject(reference), m_format.isTable);
        }
        }
        return S_OK;
    }

    Bstr QuantityName() const
    {
        const auto definition = m_status.Get(m_attribute, &Attribute::GetDefinition);
        const auto quantity = m_status.Get(definition, &DefinitionOf<Attribute>::GetQuantityType);
        return quantity ? m_status.Get(quantity, &KMQuantityType::GetName) : L"";
    }

    KMComException& m_status;
    ResponseWriter& m_out;
    const Ptr<Attribute>& m_attribute;
    const ValueFormat& m_format;
    Referenced m_referenced;
    Units m_units;
    Bstr m_enumeration;
};

} // namespace

// The activity is known by this spelling.
HRESULT WriteSingleAttribute(ResponseWriter& out, const Ptr<KMAttribute>& attribute, const ValueFormat& format)
{
    return Operation(L"KMDBGetObjectAttribute::WriteSingleAttribute",
                     [&](KMComException& status) { ValueWriter(status, out, attribute, format).WriteSingle(); });
}

HRESULT WriteVectorAttribute(ResponseWriter& out, const Ptr<KMAttribute>& attribute, const ValueFormat& format)
{
    return Operation(L"KMDBGetObjectAttributes::WriteVectorAttribute",
                     [&](KMComException& status) { ValueWriter(status, out, attribute, format).WriteVector(); });
}

HRESULT WriteStringViewAttribute(ResponseWriter& out, const Ptr<KMViewAttribute>& attribute, const ValueFormat& format)
{
    return Operation(L"KMDBGetObjectAttributes::WriteStringViewAttribute",
                     [&](KMComException& status) { ValueWriter(status, out, attribute, format).WriteSingle(); });
}

HRESULT WriteVectorViewAttribute(ResponseWriter& out, const Ptr<KMViewAttribute>& attribute, const ValueFormat& format)
{
    return Operation(L"KMDBGetObjectAttributes::WriteVectorViewAttribute",
                     [&](KMComException& status) { ValueWriter(status, out, attribute, format).WriteVector(); });
}
