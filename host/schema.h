// What a workspace declares, as opposed to the objects that it holds.
#pragma once

#include "host/namedlist.h"
#include "hostapi/hostapi.h"

#include <optional>
#include <unordered_map>

namespace host {

using Names = std::vector<std::wstring>;
using Dictionary = std::map<std::wstring, std::wstring, std::less<>>;

struct Case {
    std::wstring name;
    long id = 0;
    bool isLocal = false;
};

struct UnitSet {
    std::wstring name;
};

struct Unit {
    std::wstring name;
    std::wstring displayName;
    double scale = 1;
    double offset = 0;
    Names sets;

    double FromStored(double value) const noexcept { return (value - offset) / scale; }
    double ToStored(double value) const noexcept { return value * scale + offset; }
};

struct Quantity {
    std::wstring name;
    NamedList<Unit> units{L"unit"};

    // No name means the first unit. A quantity without units has a nameless one that converts nothing.
    const Unit& GetUnit(std::wstring_view unit) const;
    const Unit& UnitForSet(std::wstring_view unitSet) const;
};

struct Enumeration {
    struct Option {
        std::wstring text;
        bool isExtension = false;
    };

    std::wstring name;
    bool isClosed = false;
    std::vector<Option> options;

    Option* FindOption(std::wstring_view text);
};

// Stands for an attribute name in any letter case and in any class. Values are kept under it, so that they
// outlast a change of class.
enum class AttributeKey { None };

class Class;

struct AttributeDefinition {
    std::wstring name;
    AttributeKey key = AttributeKey::None;
    AttributeType type = AttributeType::String;
    std::wstring description;
    const Quantity* quantity = nullptr;
    Enumeration* enumeration = nullptr;
    const Class* referencedClass = nullptr;
    AttributeKey inverse = AttributeKey::None;
    bool isVector = false;
    bool isAssociation = false;
    bool isSystem = false;
    bool isCaseFixed = false;
    bool isCloneFixed = false;
    bool isTable = false;
    bool isColumn = false;

    bool IsSameInAllCases() const noexcept { return isCaseFixed || type == AttributeType::Object; }
    const Unit& GetUnit(std::wstring_view unit) const;
};

std::wstring_view NameOf(AttributeType type);
AttributeType AttributeTypeNamed(std::wstring_view name);

// Bases may form a cycle. Ask a class about what it inherits only once all classes are complete.
class Class {
public:
    std::wstring name;
    std::wstring displayName;
    const Class* base = nullptr;
    std::vector<const Class*> subClasses;
    Dictionary qualifiers;
    NamedList<AttributeDefinition, LessWithoutCase> ownAttributes{L"attribute"};

    bool IsDerivedFrom(const Class* other) const;

    // The base's, then its own. An attribute that is declared again takes the place of the inherited one.
    const std::vector<const AttributeDefinition*>& Attributes() const { return Inherited().attributes; }
    const AttributeDefinition* FindAttribute(AttributeKey key) const;

private:
    struct Inheritance {
        std::vector<const Class*> lineage; // the class itself comes first
        std::vector<const AttributeDefinition*> attributes;
        std::unordered_map<AttributeKey, size_t> positions;
    };

    const Inheritance& Inherited() const;

    mutable std::optional<Inheritance> m_inheritance;
};

struct ClassView {
    struct Attribute {
        std::wstring name;
        AttributeKey source = AttributeKey::None;
        const ClassView* view = nullptr;
    };

    std::wstring name;
    std::wstring displayName;
    NamedList<Attribute, LessWithoutCase> attributes{L"attribute"};
};

struct Template {
    std::wstring name;
    std::wstring type;
    std::vector<const Class*> classes;
};

struct User {
    std::wstring discipline;
    Names privileges;
};

class Schema {
public:
    std::optional<long> subProjects;
    std::optional<User> user;
    Dictionary settings;
    NamedList<Case> cases{L"case"};
    NamedList<UnitSet> unitSets{L"unit set"};
    NamedList<Quantity> quantities{L"quantity"};
    NamedList<Enumeration> enumerations{L"enumeration"};
    NamedList<Class> classes{L"class"};
    NamedList<ClassView> classViews{L"class view"};
    std::vector<Template> templates;

    const Case* FindCase(long id) const;
    const Case& GetCase(long id) const;

    AttributeKey DeclareKey(const std::wstring& attributeName);
    const AttributeDefinition* FindAttribute(const Class& type, std::wstring_view name) const;

private:
    std::map<std::wstring, AttributeKey, LessWithoutCase> m_keys;
};

} // namespace host
