// Values, and what follows from a reference: holders, owners and inverses.
#include "host/workspace.h"

#include <algorithm>
#include <utility>

namespace host {
namespace {

void RequireRoom(const AttributeDefinition& attribute, size_t size, size_t newSize)
{
    constexpr size_t largestGrowth = 1000;
    if (!attribute.isVector && newSize > 1)
        throw Failure(E_INVALIDARG, L"The attribute " + Quoted(attribute.name) + L" is not a vector");
    if (newSize > size + largestGrowth)
        throw Failure(E_INVALIDARG, L"The index is too far past the end of the attribute " + Quoted(attribute.name));
}

} // namespace

const AttributeDefinition& Workspace::DefinitionOf(const Address& address) const
{
    if (const AttributeDefinition* attribute = Get(address.object).Type().FindAttribute(address.attribute))
        return *attribute;
    throw Failure(E_INVALIDARG, L"The object's class no longer has this attribute");
}

std::span<const Slot> Workspace::Read(const Address& address) const
{
    const auto& values = Get(address.object).m_values;
    const auto found = values.find(Stored(address));
    return found == values.end() ? std::span<const Slot>() : found->second.All();
}

size_t Workspace::Count(const Address& address) const
{
    const std::span<const Slot> slots = Read(address);
    return slots.empty() || DefinitionOf(address).isVector || slots.front().HasValue() ? slots.size() : 0;
}

Slot& Workspace::Reach(const Address& address, size_t position)
{
    Slots& slots = SlotsAt(address);
    if (position >= slots.Size()) {
        RequireRoom(DefinitionOf(address), slots.Size(), position + 1);
        slots.InsertEmpty(slots.Size(), position + 1 - slots.Size());
    }
    return slots[position];
}

void Workspace::Set(const Address& address, size_t position, Value value)
{
    Put(address, position, std::move(value), Ownership::Take);
}

void Workspace::Insert(const Address& address, size_t position, size_t count)
{
    Slots& slots = SlotsAt(address);
    const size_t newSize = std::max(slots.Size(), position) + count;
    RequireRoom(DefinitionOf(address), slots.Size(), newSize);
    slots.InsertEmpty(std::min(slots.Size(), position), newSize - slots.Size());
}

void Workspace::RemoveAt(const Address& address, size_t position, size_t count)
{
    Slots& slots = SlotsAt(address);
    for (size_t end = position + count; (end = std::min(end, slots.Size())) > position;)
        LetGo(Stored(address), slots.Erase(--end));
}

void Workspace::AssertObject(const Address& address, size_t position)
{
    const AttributeDefinition& attribute = DefinitionOf(address);
    const std::span<const Slot> slots = Read(address);
    if (position < slots.size() && slots[position].HasValue())
        return;
    if (attribute.type != AttributeType::Object || !attribute.referencedClass)
        throw Failure(E_INVALIDARG, L"The attribute " + Quoted(attribute.name) + L" refers to no class");
    RequireRoom(attribute, slots.size(), position + 1);
    Set(address, position, Reference{Create(*attribute.referencedClass).Id()});
}

size_t Workspace::Append(const Address& address, Value value)
{
    const size_t position = AppendPosition(address);
    Set(address, position, std::move(value));
    return position;
}

void Workspace::Add(const Address& address, Value value)
{
    const auto* reference = std::get_if<Reference>(&value);
    if (!reference || !Holds(Stored(address), reference->id))
        Append(address, std::move(value));
}

void Workspace::Remove(const Address& address, const Value& value)
{
    const auto removeOne = [&] {
        const std::optional<size_t> position = SlotsAt(address).Find(value);
        if (position)
            RemoveAt(address, *position, 1);
        return position.has_value();
    };
    if (const auto* reference = std::get_if<Reference>(&value)) {
        while (Holds(Stored(address), reference->id) && removeOne()) {
        }
    } else {
        removeOne();
    }
}

Address Workspace::Stored(const Address& address) const
{
    return DefinitionOf(address).IsSameInAllCases() ? Address{address.object, address.attribute} : address;
}

Slots& Workspace::SlotsAt(const Address& address)
{
    return Get(address.object).m_values[Stored(address)];
}

size_t Workspace::AppendPosition(const Address& address) const
{
    return DefinitionOf(address).isVector ? Read(address).size() : 0;
}

void Workspace::Put(const Address& address, size_t position, Value value, Ownership ownership)
{
    const auto* reference = std::get_if<Reference>(&value);
    const Object* target = reference ? &Get(reference->id) : nullptr;
    const Value former = std::exchange(Reach(address, position).value, std::move(value));

    // In this order, an object that takes its own place stays owned and filed.
    if (target)
        Hold(Stored(address), target->Id(), ownership);
    LetGo(Stored(address), former);
}

bool Workspace::Holds(const Address& holder, long target) const
{
    const Object* object = Find(target);
    return object && object->m_holders.contains(holder);
}

std::optional<Address> Workspace::InverseOf(const Address& holder, long target) const
{
    const AttributeDefinition* inverse = Get(target).Type().FindAttribute(DefinitionOf(holder).inverse);
    if (!inverse || inverse->type != AttributeType::Object)
        return std::nullopt;
    return Address{target, inverse->key};
}

void Workspace::Hold(const Address& holder, long target, Ownership ownership)
{
    Object& object = Get(target);
    Object::Holding& holding = object.m_holders[holder];
    if (holding.positions++ == 0)
        holding.filedAt = ++m_filings;
    if (ownership == Ownership::Take && !object.m_owner && !DefinitionOf(holder).isAssociation)
        object.m_owner = holder;
    Mirror(holder, target);
}

// This and LetGo come round again only for further attributes of the same two objects, never along a chain.
void Workspace::Mirror(const Address& holder, long target)
{
    const std::optional<Address> inverse = InverseOf(holder, target);
    if (!inverse || Holds(*inverse, holder.object))
        return;

    // The way back from what is owned must not make it the owner of its owner.
    const Ownership ownership = DefinitionOf(holder).isAssociation ? Ownership::Take : Ownership::Leave;
    Put(*inverse, AppendPosition(*inverse), Reference{holder.object}, ownership);
}

void Workspace::LetGo(const Address& holder, const Value& value)
{
    const auto* reference = std::get_if<Reference>(&value);
    if (!reference)
        return;
    Object& object = Get(reference->id);
    if (--object.m_holders.at(holder).positions != 0)
        return;

    object.m_holders.erase(holder);
    if (object.m_owner == holder)
        object.m_owner.reset();
    if (const std::optional<Address> inverse = InverseOf(holder, object.Id()))
        Remove(*inverse, Reference{holder.object});
}

} // namespace host
