// The objects of a workspace and their values. Objects name each other by id, and an id is never used again,
// so nothing dangles. Whatever is refused throws Failure. Positions count from 0.
#pragma once

#include "host/schema.h"
#include "host/slots.h"

#include <memory>
#include <set>
#include <tuple>

namespace host {

using Ids = std::vector<long>;

// One attribute of one object, in one case.
struct Address {
    long object = 0;
    AttributeKey attribute = AttributeKey::None;
    long caseId = CaseId::Independent;

    bool operator==(const Address&) const = default;

    bool operator<(const Address& other) const noexcept
    {
        return std::tie(object, attribute, caseId) < std::tie(other.object, other.attribute, other.caseId);
    }
};

struct ObjectProperties {
    std::wstring name;
    Ids cases;
    long governingCase = CaseId::Unnamed;
    std::wstring lockOwner;
    long claim = 0;
    Names claimants;
    long correlatesWith = 0;
    bool isInScope = false;
    bool hasClones = false;
    bool isExpandable = true;
};

class Object : public ObjectProperties {
public:
    Object(long id, const Class& type) noexcept : m_id(id), m_type(&type) {}

    long Id() const noexcept { return m_id; }
    const Class& Type() const noexcept { return *m_type; }
    const std::optional<Address>& Owner() const noexcept { return m_owner; }

private:
    friend class Workspace;

    struct Holding {
        size_t positions = 0;
        size_t filedAt = 0;
    };

    long m_id;
    const Class* m_type;
    std::optional<Address> m_owner;
    std::map<Address, Slots> m_values;
    std::map<Address, Holding> m_holders; // every attribute that refers to this object
};

class Workspace : public Schema {
public:
    const Object* Find(long id) const;
    const Object& Get(long id) const;
    Object& Get(long id);

    // By ascending id, with those of the derived classes; for no class, all objects. A list never changes, and is
    // shared until objects come, go or change their class.
    std::shared_ptr<const Ids> Instances(const Class* type) const;

    Object& Create(const Class& type, long id);
    Object& Create(const Class& type);
    long Copy(long id);
    void ChangeClass(long id, const Class& type);
    void Detach(long id);
    void Delete(long id);

    const AttributeDefinition& DefinitionOf(const Address& address) const;
    std::span<const Slot> Read(const Address& address) const;
    size_t Count(const Address& address) const;

    // Grows a vector to reach the position. For the display texts only: a value goes through Set.
    Slot& Reach(const Address& address, size_t position);

    void Set(const Address& address, size_t position, Value value);
    void Insert(const Address& address, size_t position, size_t count);
    void RemoveAt(const Address& address, size_t position, size_t count);
    void AssertObject(const Address& address, size_t position);

    // Both replace the value of a scalar. Append returns the position; Add passes over an object that is there.
    size_t Append(const Address& address, Value value);
    void Add(const Address& address, Value value);

    // An object goes from every position, any other value from one.
    void Remove(const Address& address, const Value& value);

private:
    enum class Ownership { Take, Leave };

    // An object to copy, or none for an empty position, and the step whose copy is to hold it.
    struct CopyStep {
        long source;
        size_t parent;
    };

    std::vector<CopyStep> PlanCopy(long id) const;
    std::optional<Address> SubFoldersOf(long id) const;
    long CopyAlone(long id);

    void DropValuesUnfitFor(Object& object, const Class* type);
    void MoveValuesTo(Object& object, const Class& type) const;
    void FillNewInverses(const Object& object, const Class& formerType);

    Address Stored(const Address& address) const;
    Slots& SlotsAt(const Address& address);
    size_t AppendPosition(const Address& address) const;
    void Put(const Address& address, size_t position, Value value, Ownership ownership);

    bool Holds(const Address& holder, long target) const;
    std::optional<Address> InverseOf(const Address& holder, long target) const;
    void Hold(const Address& holder, long target, Ownership ownership);
    void Mirror(const Address& holder, long target);
    void LetGo(const Address& holder, const Value& value);

    std::unordered_map<long, Object> m_objects;
    std::unordered_map<const Class*, std::set<long>> m_directInstances;
    mutable std::map<const Class*, std::shared_ptr<const Ids>> m_instanceLists;
    long m_highestId = 0;
    size_t m_filings = 0;
};

} // namespace host
