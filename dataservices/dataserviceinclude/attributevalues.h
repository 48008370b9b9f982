// Typed reading of the host's attributes, be they an object's own or seen through a class view.
// No attribute is an E_POINTER. Failures are thrown, also that of a value which cannot be converted.
#pragma once

#include "globalinclude/comtypes.h"
#include "hostapi/hostapi.h"

#include <concepts>
#include <optional>

template <class Type>
concept HostAttribute = std::same_as<Type, KMAttribute> || std::same_as<Type, KMViewAttribute>;

// Counts from 1. Without one, the host reads the attribute's single value.
using ValueIndex = std::optional<long>;

Variant ToVariant(ValueIndex index) noexcept;

template <class Value>
struct AttributeValue {
    Value value{};
    bool isSet = false;
};

template <HostAttribute Attribute>
AttributeValue<bool> CoerceAttributeToBoolean(const Ptr<Attribute>& attribute, ValueIndex index = {});

template <HostAttribute Attribute>
AttributeValue<long> CoerceAttributeToInteger(const Ptr<Attribute>& attribute, ValueIndex index = {});

// Text that is no number is not set, for a date as for a real.
template <HostAttribute Attribute>
AttributeValue<DATE> CoerceAttributeToDate(const Ptr<Attribute>& attribute, ValueIndex index = {});

template <HostAttribute Attribute>
AttributeValue<double> CoerceAttributeToReal(const Ptr<Attribute>& attribute, ValueIndex index = {},
                                             const Bstr& units = {});

// An empty string is set, except when it is read by index from an object's own attribute.
template <HostAttribute Attribute>
AttributeValue<Bstr> CoerceAttributeToString(const Ptr<Attribute>& attribute, ValueIndex index = {});

Ptr<KMObject> CoerceAttributeToObject(const Ptr<KMAttribute>& attribute, ValueIndex index = {});
Ptr<KMObjectView> CoerceAttributeToObjectView(const Ptr<KMViewAttribute>& attribute, ValueIndex index = {});

// The object referred to, which a view attribute shows through an object view.
Ptr<KMObject> GetAttributeObject(const Ptr<KMAttribute>& attribute, ValueIndex index = {});
Ptr<KMObject> GetAttributeObject(const Ptr<KMViewAttribute>& attribute, ValueIndex index = {});

template <HostAttribute Attribute>
Bstr GetAttributeUnitsForUnitSet(const Ptr<Attribute>& attribute, const Bstr& unitSet);

// Null when the quantity has no name for the unit. A unit without a quantity is an E_FAIL.
template <HostAttribute Attribute>
Bstr GetAttributeUnitDisplayName(const Ptr<Attribute>& attribute, const Bstr& unit);

template <HostAttribute Attribute>
AttributeType GetAttributeType(const Ptr<Attribute>& attribute);

// The type that GetTypeName names, in any letter case.
std::optional<AttributeType> AttributeTypeFromName(const Bstr& name) noexcept;

// The definition interface that goes with each kind of attribute.
template <HostAttribute Attribute>
using DefinitionOf =
    std::conditional_t<std::same_as<Attribute, KMAttribute>, KMAttributeDefinition, KMViewAttributeDefinition>;
