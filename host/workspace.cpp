// The life of objects. Their values are in workspacevalues.cpp.
#include "host/workspace.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

namespace host {
namespace {

// A folder is copied once for each way that leads to it, and shared subfolders multiply the ways.
constexpr size_t largestCopy = 1'000'000;

void RequireFreeIds(long highestId, size_t count)
{
    if (count > static_cast<size_t>(std::numeric_limits<long>::max() - highestId))
        throw Failure(E_FAIL, L"The workspace has run out of object ids");
}

} // namespace

const Object* Workspace::Find(long id) const
{
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : &found->second;
}

const Object& Workspace::Get(long id) const
{
    if (const Object* object = Find(id))
        return *object;
    throw Failure(KM_E_OBJECT_DELETED, L"There is no object with the id " + std::to_wstring(id));
}

Object& Workspace::Get(long id)
{
    return const_cast<Object&>(std::as_const(*this).Get(id));
}

std::shared_ptr<const Ids> Workspace::Instances(const Class* type) const
{
    std::shared_ptr<const Ids>& list = m_instanceLists[type];
    if (!list) {
        Ids ids;
        for (const auto& [candidate, instances] : m_directInstances) {
            if (!type || candidate->IsDerivedFrom(type))
                ids.insert(ids.end(), instances.begin(), instances.end());
        }
        std::ranges::sort(ids);
        list = std::make_shared<const Ids>(std::move(ids));
    }
    return list;
}

Object& Workspace::Create(const Class& type, long id)
{
    const auto [entry, isNew] = m_objects.try_emplace(id, id, type);
    if (!isNew)
        throw Failure(E_INVALIDARG, L"The object id " + std::to_wstring(id) + L" is used twice");
    m_highestId = std::max(m_highestId, id);
    m_directInstances[&type].insert(id);
    m_instanceLists.clear();

    Object& object = entry->second;
    if (!cases.All().empty()) {
        object.governingCase = cases.All().front()->id;
        object.cases = {object.governingCase};
    }
    return object;
}

Object& Workspace::Create(const Class& type)
{
    RequireFreeIds(m_highestId, 1);
    return Create(type, m_highestId + 1);
}

long Workspace::Copy(long id)
{
    const std::vector<CopyStep> plan = PlanCopy(id);
    RequireFreeIds(m_highestId, plan.size());

    Ids copies;
    for (const auto& [source, parent] : plan) {
        const long copy = source ? CopyAlone(source) : 0;
        if (const auto holder = copies.empty() ? std::nullopt : SubFoldersOf(copies[parent]))
            Append(*holder, copy ? Value(Reference{copy}) : Value());
        copies.push_back(copy);
    }
    return copies.front();
}

std::vector<Workspace::CopyStep> Workspace::PlanCopy(long id) const
{
    struct Level {
        size_t step;
        std::span<const Slot> remaining;
    };
    std::vector<CopyStep> plan;
    std::vector<Level> path;
    std::unordered_set<long> onPath;

    const auto enter = [&](long source, size_t parent) {
        if (!onPath.insert(source).second)
            throw Failure(E_FAIL, L"Cannot copy: the folder " + std::to_wstring(source) + L" is its own subfolder");
        if (plan.size() >= largestCopy)
            throw Failure(E_FAIL, L"Cannot copy: the folder has too many subfolders");
        const auto subFolders = source ? SubFoldersOf(source) : std::nullopt;
        path.push_back({plan.size(), subFolders ? Read(*subFolders) : std::span<const Slot>()});
        plan.push_back({source, parent});
    };

    for (enter(id, 0); !path.empty();) {
        Level& level = path.back();
        if (level.remaining.empty()) {
            onPath.erase(plan[level.step].source);
            path.pop_back();
        } else {
            const auto* child = std::get_if<Reference>(&level.remaining.front().value);
            level.remaining = level.remaining.subspan(1);
            enter(child ? child->id : 0, level.step);
        }
    }
    return plan;
}

std::optional<Address> Workspace::SubFoldersOf(long id) const
{
    const AttributeDefinition* attribute = FindAttribute(Get(id).Type(), L"SubFolders");
    if (!attribute || attribute->type != AttributeType::Object)
        return std::nullopt;
    return Address{id, attribute->key};
}

long Workspace::CopyAlone(long id)
{
    const Object& source = Get(id);
    Object& copy = Create(source.Type());
    copy.name = source.name;
    copy.cases = source.cases;
    copy.governingCase = source.governingCase;
    for (const auto& [address, slots] : source.m_values) {
        if (DefinitionOf(address).type != AttributeType::Object)
            copy.m_values[{copy.Id(), address.attribute, address.caseId}] = slots;
    }
    return copy.Id();
}

void Workspace::ChangeClass(long id, const Class& type)
{
    Object& object = Get(id);
    const Class& formerType = object.Type();
    DropValuesUnfitFor(object, &type);
    MoveValuesTo(object, type);

    m_directInstances[&formerType].erase(id);
    m_directInstances[&type].insert(id);
    m_instanceLists.clear();
    object.m_type = &type;
    FillNewInverses(object, formerType);
}

void Workspace::DropValuesUnfitFor(Object& object, const Class* type)
{
    for (const auto& [address, slots] : object.m_values) {
        const AttributeDefinition* after = type ? type->FindAttribute(address.attribute) : nullptr;
        if (!after || after->type != DefinitionOf(address).type)
            RemoveAt(address, 0, slots.Size());
        else if (!after->isVector)
            RemoveAt(address, 1, slots.Size());
    }
}

// The two classes may disagree on whether an attribute has a value for each case.
void Workspace::MoveValuesTo(Object& object, const Class& type) const
{
    std::map<Address, Slots> moved;
    for (auto& [address, slots] : object.m_values) {
        const AttributeDefinition* after = type.FindAttribute(address.attribute);
        if (!after || slots.Size() == 0)
            continue;
        if (after->IsSameInAllCases() == DefinitionOf(address).IsSameInAllCases()) {
            moved[address] = std::move(slots);
        } else if (!after->IsSameInAllCases()) {
            moved[{address.object, address.attribute, object.governingCase}] = slots;
            for (const long caseId : object.cases)
                moved[{address.object, address.attribute, caseId}] = slots;
        } else if (address.caseId == object.governingCase) {
            moved[{address.object, address.attribute}] = std::move(slots);
        }
    }
    object.m_values = std::move(moved);
}

void Workspace::FillNewInverses(const Object& object, const Class& formerType)
{
    std::map<size_t, Address> inFilingOrder;
    for (const auto& [holder, holding] : object.m_holders) {
        if (!formerType.FindAttribute(DefinitionOf(holder).inverse))
            inFilingOrder.emplace(holding.filedAt, holder);
    }
    for (const auto& [filedAt, holder] : inFilingOrder)
        Mirror(holder, object.Id());
}

void Workspace::Detach(long id)
{
    if (const std::optional<Address> owner = Get(id).Owner())
        Remove(*owner, Reference{id});
}

void Workspace::Delete(long id)
{
    Object& object = Get(id);
    DropValuesUnfitFor(object, nullptr);
    while (!object.m_holders.empty()) {
        const Address holder = object.m_holders.begin()->first;
        Remove(holder, Reference{id});
    }
    m_directInstances[&object.Type()].erase(id);
    m_instanceLists.clear();
    m_objects.erase(id);
}

} // namespace host
