/*
 * Reads attribute values from the host and turns them into C++ types. A typed reader fetches a
 * Variant through ReadValue and hands it to a VariantUtil converter, by way of Convert for
 * Booleans, numbers and dates. The outcome is an AttributeValue, whose isSet tells a real zero or
 * false from a missing value, or a pointer, where null plays that part. The remaining functions
 * ask the attribute for its units and type, or look a type up by name. Nothing is kept between
 * calls.
 */
#include "dataservices/dataserviceinclude/attributevalues.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/dataserviceinclude/hostcoercion.h"
#include "globalinclude/kmcomexception.h"
#include "globalinclude/text.h"
#include "globalinclude/variantutil.h"

namespace {

constexpr const wchar_t* notAnObject = L"Cannot coerce attribute value into an object";

// Empty text goes to the host as an empty Variant instead of a zero-length string, so an optional
// argument that was left out looks the same as one given as L"".
Variant TextOrEmpty(const Bstr& text)
{
    return text.IsEmpty() ? Variant() : Variant(text);
}

// Throws when there is no attribute or the host's call fails, so the converters only see values
// that were really read. Only reals pass units; for the other types the argument stays empty.
template <HostAttribute Attribute>
Variant ReadValue(const Ptr<Attribute>& attribute, ValueIndex index, const Bstr& units = {})
{
    return KMComException().Get(attribute, &Attribute::GetValue, ToVariant(index), TextOrEmpty(units));
}

// Tests for failure only, so success codes other than S_OK pass. Convert relies on this to tell
// "not convertible, but no error" from a failure.
void CheckConversion(HRESULT hr, const wchar_t* message)
{
    if (FAILED(hr))
        KMComException().Throw(hr, message);
}

// There are three outcomes: a failure is thrown with the message, S_OK sets the value, and any
// other success code leaves isSet false. A Variant without a value skips the converter and gives
// Value{} with isSet false.
template <class Value>
AttributeValue<Value> Convert(const Variant& value, HRESULT (*convert)(const VARIANT&, Value*, bool),
                              const wchar_t* message)
{
    AttributeValue<Value> result;
    if (VariantUtil::HasValue(value)) {
        const HRESULT hr = convert(value, &result.value, true);
        CheckConversion(hr, message);
        // S_FALSE, for example, is 1: it gets past CheckConversion but is not S_OK, so the value
        // counts as not set. Test isSet before using value, which the converter may have written
        // to.
        result.isSet = hr == S_OK;
    }
    return result;
}

} // namespace

// The test is for the presence of an index, not for its value: 3 gives a Variant holding 3, a
// present 0 would still be passed on as 0, and only a missing index gives an empty Variant.
Variant ToVariant(ValueIndex index) noexcept
{
    return index ? Variant(*index) : Variant();
}

template <HostAttribute Attribute>
AttributeValue<bool> CoerceAttributeToBoolean(const Ptr<Attribute>& attribute, ValueIndex index)
{
    return Convert(ReadValue(attribute, index), VariantUtil::ToBool, L"Cannot coerce attribute to a Boolean");
}

template <HostAttribute Attribute>
AttributeValue<long> CoerceAttributeToInteger(const Ptr<Attribute>& attribute, ValueIndex index)
{
    return Convert(ReadValue(attribute, index), VariantUtil::ToLong, L"Cannot coerce attribute to an integer");
}

// Callers know these messages as they are spelt: "an Date", and "Real" or "real".
template <HostAttribute Attribute>
AttributeValue<DATE> CoerceAttributeToDate(const Ptr<Attribute>& attribute, ValueIndex index)
{
    return Convert(ReadValue(attribute, index), VariantUtil::ToDouble, L"Cannot coerce attribute to an Date");
}

template <HostAttribute Attribute>
AttributeValue<double> CoerceAttributeToReal(const Ptr<Attribute>& attribute, ValueIndex index, const Bstr& units)
{
    return Convert(ReadValue(attribute, index, units), VariantUtil::ToDouble,
                   index ? L"Cannot coerce attribute to a Real" : L"Cannot coerce attribute to a real");
}

template <HostAttribute Attribute>
AttributeValue<Bstr> CoerceAttributeToString(const Ptr<Attribute>& attribute, ValueIndex index)
{
    Variant value = ReadValue(attribute, index);
    // isSet must be worked out before Detach below, which leaves the Variant empty.
    AttributeValue<Bstr> result{.isSet = VariantUtil::HasValue(value)};
    if (value.vt == VT_BSTR) {
        *result.value.Put() = value.Detach().bstrVal;
        // Read by index from a KMAttribute, L"" comes back as not set. The same read from a
        // KMViewAttribute, or without an index, keeps the isSet found above.
        if (index && std::same_as<Attribute, KMAttribute>)
            result.isSet = !result.value.IsEmpty();
    } else if (result.isSet) {
        VariantUtil::FormatForXML(value, result.value.Put());
    }
    return result;
}

// There is no isSet here: an empty position converts without failure and gives null, so callers
// must test the pointer.
Ptr<KMObject> CoerceAttributeToObject(const Ptr<KMAttribute>& attribute, ValueIndex index)
{
    Ptr<KMObject> object;
    CheckConversion(VariantUtil::ToObject(ReadValue(attribute, index), object), notAnObject);
    return object;
}

Ptr<KMObjectView> CoerceAttributeToObjectView(const Ptr<KMViewAttribute>& attribute, ValueIndex index)
{
    Ptr<KMObjectView> view;
    CheckConversion(VariantUtil::ToObjectView(ReadValue(attribute, index), view), notAnObject);
    return view;
}

Ptr<KMObject> GetAttributeObject(const Ptr<KMAttribute>& attribute, ValueIndex index)
{
    return CoerceAttributeToObject(attribute, index);
}

// Takes two steps, from the attribute to its object view and from there to the object. A null view
// passes through the second step and gives a null object.
Ptr<KMObject> GetAttributeObject(const Ptr<KMViewAttribute>& attribute, ValueIndex index)
{
    return GetObjectFromView(CoerceAttributeToObjectView(attribute, index));
}

template <HostAttribute Attribute>
Bstr GetAttributeUnitsForUnitSet(const Ptr<Attribute>& attribute, const Bstr& unitSet)
{
    return KMComException().Get(attribute, &Attribute::GetUnits, TextOrEmpty(unitSet));
}

// A definition that cannot be fetched becomes null here and is then rejected by status.Get.
// Without a quantity, a unit such as L"mm" throws, while an empty unit falls through to TryGet on
// null and gives a null name.
template <HostAttribute Attribute>
Bstr GetAttributeUnitDisplayName(const Ptr<Attribute>& attribute, const Bstr& unit)
{
    KMComException status;
    const auto definition = TryGet(status.Require(attribute), &Attribute::GetDefinition);
    const auto quantity = status.Get(definition, &DefinitionOf<Attribute>::GetQuantityType);
    if (!quantity && !unit.IsEmpty())
        status.Throw(E_FAIL, L"Invalid UOM for attribute (no quantity type defined)");
    return TryGet(quantity, &KMQuantityType::GetUnitDisplayName, unit);
}

template <HostAttribute Attribute>
AttributeType GetAttributeType(const Ptr<Attribute>& attribute)
{
    // The cast relies on the host's type codes and the AttributeType enumerators having the same
    // numbers.
    return static_cast<AttributeType>(KMComException().Get(attribute, &Attribute::GetTypeCode));
}

// L"real" gives AttributeType::Real; a name that is not in the table gives no value instead of an
// exception.
std::optional<AttributeType> AttributeTypeFromName(const Bstr& name) noexcept
{
    static constexpr std::pair<std::wstring_view, AttributeType> types[] = {
        {L"String", AttributeType::String},   {L"Real", AttributeType::Real},       {L"Object", AttributeType::Object},
        {L"Enum", AttributeType::Enum},       {L"Integer", AttributeType::Integer}, {L"Date", AttributeType::Date},
        {L"Boolean", AttributeType::Boolean},
    };
    return FindIgnoringCase(types, name.View());
}

// The template bodies exist only in this source file, so other files can link only to what is
// instantiated here. A new template needs a line for each of the two types that HostAttribute
// admits.
template AttributeValue<bool> CoerceAttributeToBoolean(const Ptr<KMAttribute>&, ValueIndex);
template AttributeValue<bool> CoerceAttributeToBoolean(const Ptr<KMViewAttribute>&, ValueIndex);
template AttributeValue<long> CoerceAttributeToInteger(const Ptr<KMAttribute>&, ValueIndex);
template AttributeValue<long> CoerceAttributeToInteger(const Ptr<KMViewAttribute>&, ValueIndex);
template AttributeValue<DATE> CoerceAttributeToDate(const Ptr<KMAttribute>&, ValueIndex);
template AttributeValue<DATE> CoerceAttributeToDate(const Ptr<KMViewAttribute>&, ValueIndex);
template AttributeValue<double> CoerceAttributeToReal(const Ptr<KMAttribute>&, ValueIndex, const Bstr&);
template AttributeValue<double> CoerceAttributeToReal(const Ptr<KMViewAttribute>&, ValueIndex, const Bstr&);
template AttributeValue<Bstr> CoerceAttributeToString(const Ptr<KMAttribute>&, ValueIndex);
template AttributeValue<Bstr> CoerceAttributeToString(const Ptr<KMViewAttribute>&, ValueIndex);
template Bstr GetAttributeUnitsForUnitSet(const Ptr<KMAttribute>&, const Bstr&);
template Bstr GetAttributeUnitsForUnitSet(const Ptr<KMViewAttribute>&, const Bstr&);
template Bstr GetAttributeUnitDisplayName(const Ptr<KMAttribute>&, const Bstr&);
template Bstr GetAttributeUnitDisplayName(const Ptr<KMViewAttribute>&, const Bstr&);
template AttributeType GetAttributeType(const Ptr<KMAttribute>&);
template AttributeType GetAttributeType(const Ptr<KMViewAttribute>&);
