#include "host/schema.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace host {
namespace {

// In the order of the type codes, which count from 1.
constexpr std::array<std::wstring_view, 7> typeNames = {L"String",  L"Real", L"Object", L"Enum",
                                                        L"Integer", L"Date", L"Boolean"};

const Unit noUnit;

} // namespace

const Unit& Quantity::GetUnit(std::wstring_view unit) const
{
    if (!unit.empty())
        return units.Get(unit);
    return units.All().empty() ? noUnit : *units.All().front();
}

const Unit& Quantity::UnitForSet(std::wstring_view unitSet) const
{
    for (const Unit* unit : units.All()) {
        if (std::ranges::count(unit->sets, unitSet) != 0)
            return *unit;
    }
    return GetUnit({});
}

Enumeration::Option* Enumeration::FindOption(std::wstring_view text)
{
    const auto found = std::ranges::find(options, text, &Option::text);
    return found == options.end() ? nullptr : &*found;
}

const Unit& AttributeDefinition::GetUnit(std::wstring_view unit) const
{
    if (quantity)
        return quantity->GetUnit(unit);
    if (!unit.empty())
        throw Failure::Unknown(L"unit", unit);
    return noUnit;
}

std::wstring_view NameOf(AttributeType type)
{
    return typeNames.at(static_cast<size_t>(type) - 1);
}

AttributeType AttributeTypeNamed(std::wstring_view name)
{
    const auto found = std::ranges::find(typeNames, name);
    if (found == typeNames.end())
        throw Failure::Unknown(L"type", name);
    return static_cast<AttributeType>(found - typeNames.begin() + 1);
}

bool Class::IsDerivedFrom(const Class* other) const
{
    return std::ranges::count(Inherited().lineage, other) != 0;
}

const AttributeDefinition* Class::FindAttribute(AttributeKey key) const
{
    const Inheritance& inherited = Inherited();
    const auto found = inherited.positions.find(key);
    return found == inherited.positions.end() ? nullptr : inherited.attributes[found->second];
}

const Class::Inheritance& Class::Inherited() const
{
    if (m_inheritance)
        return *m_inheritance;

    Inheritance result;
    std::unordered_set<const Class*> seen;
    for (const Class* type = this; type && seen.insert(type).second; type = type->base)
        result.lineage.push_back(type);

    std::for_each(result.lineage.rbegin(), result.lineage.rend(), [&](const Class* type) {
        for (const AttributeDefinition* attribute : type->ownAttributes.All()) {
            const size_t position = result.positions.emplace(attribute->key, result.attributes.size()).first->second;
            result.attributes.resize(result.positions.size());
            result.attributes[position] = attribute;
        }
    });
    return m_inheritance.emplace(std::move(result));
}

const Case* Schema::FindCase(long id) const
{
    const auto found = std::ranges::find(cases.All(), id, &Case::id);
    return found == cases.All().end() ? nullptr : *found;
}

const Case& Schema::GetCase(long id) const
{
    if (const Case* found = FindCase(id))
        return *found;
    throw Failure::Unknown(L"case", std::to_wstring(id));
}

AttributeKey Schema::DeclareKey(const std::wstring& attributeName)
{
    return m_keys.try_emplace(attributeName, static_cast<AttributeKey>(m_keys.size() + 1)).first->second;
}

const AttributeDefinition* Schema::FindAttribute(const Class& type, std::wstring_view name) const
{
    const auto found = m_keys.find(name);
    return found == m_keys.end() ? nullptr : type.FindAttribute(found->second);
}

} // namespace host
