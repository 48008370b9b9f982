#include "host/loader.h"

#include "host/element.h"

namespace host {
namespace {

// Hands work the children of that name, and blames the line of a child for what work refuses.
void ForEach(const Element& parent, std::wstring_view name, const auto& work)
{
    for (const Element& child : parent.children) {
        try {
            if (child.name == name)
                work(child);
        } catch (const Failure& failure) {
            throw FileError(child.line, failure.what());
        }
    }
}

template <class Item>
Item* Optional(const NamedList<Item>& list, const Element& element, std::wstring_view attribute)
{
    const std::wstring* name = element.Find(attribute);
    return name ? &list.Get(*name) : nullptr;
}

Value ParseValue(const AttributeDefinition& attribute, const std::wstring& data)
{
    switch (attribute.type) {
    case AttributeType::Real:
        return attribute.GetUnit({}).ToStored(ParseReal(data));
    case AttributeType::Date:
        return ParseReal(data);
    case AttributeType::Integer:
        return ParseInteger(data);
    case AttributeType::Boolean:
        return ParseBoolean(data);
    case AttributeType::Object:
        return Reference{ParseInteger(data)};
    default:
        return data;
    }
}

class Loader {
public:
    explicit Loader(Workspace& workspace) noexcept : m_workspace(workspace) {}

    // Each pass needs only what the earlier ones have declared, so the file may refer forward.
    void Load(const Element& root)
    {
        const auto pass = [&](std::wstring_view name, void (Loader::*step)(const Element&)) {
            ForEach(root, name, [&](const Element& element) { (this->*step)(element); });
        };
        if (const std::wstring* count = root.Find(L"SubProjects"))
            m_workspace.subProjects = ParseInteger(*count);
        pass(L"Setting", &Loader::AddSetting);
        pass(L"User", &Loader::AddUser);
        pass(L"Case", &Loader::AddCase);
        pass(L"UnitSet", &Loader::AddUnitSet);
        pass(L"Quantity", &Loader::AddQuantity);
        pass(L"Enumeration", &Loader::AddEnumeration);
        pass(L"Class", &Loader::AddClass);
        pass(L"Class", &Loader::FillClass);
        pass(L"ClassView", &Loader::AddClassView);
        pass(L"ClassView", &Loader::FillClassView);
        pass(L"Template", &Loader::AddTemplate);
        pass(L"Object", &Loader::AddObject);
        pass(L"Object", &Loader::FillObject);
    }

private:
    void AddSetting(const Element& element)
    {
        m_workspace.settings[element.Text(L"Key")] = element.Text(L"Value", L"");
    }

    void AddUser(const Element& element)
    {
        if (m_workspace.user)
            throw Failure(E_INVALIDARG, L"The user is declared twice");
        m_workspace.user = {element.Text(L"Discipline", L""), element.List(L"Privileges")};
    }

    void AddCase(const Element& element)
    {
        const long id = element.Id(L"Id");
        if (m_workspace.FindCase(id))
            throw Failure(E_INVALIDARG, L"The case id " + std::to_wstring(id) + L" is used twice");
        Case& added = m_workspace.cases.Add(element.Text(L"Name"));
        added.id = id;
        added.isLocal = element.Flag(L"Local");
    }

    void AddUnitSet(const Element& element) { m_workspace.unitSets.Add(element.Text(L"Name")); }

    void AddQuantity(const Element& element)
    {
        Quantity& quantity = m_workspace.quantities.Add(element.Text(L"Name"));
        ForEach(element, L"Unit", [&](const Element& child) {
            Unit& unit = quantity.units.Add(child.Text(L"Name"));
            unit.displayName = child.Text(L"Display", unit.name);
            unit.scale = ParseReal(child.Text(L"Scale", L"1"));
            unit.offset = ParseReal(child.Text(L"Offset", L"0"));
            unit.sets = child.List(L"Sets");
        });
    }

    void AddEnumeration(const Element& element)
    {
        Enumeration& enumeration = m_workspace.enumerations.Add(element.Text(L"Name"));
        enumeration.isClosed = element.Flag(L"Closed");
        ForEach(element, L"Option", [&](const Element& child) {
            enumeration.options.push_back({child.Text(L"Text"), child.Flag(L"Extension")});
        });
    }

    void AddClass(const Element& element)
    {
        Class& type = m_workspace.classes.Add(element.Text(L"Name"));
        type.displayName = element.Text(L"Display", type.name);
    }

    void FillClass(const Element& element)
    {
        Class& type = m_workspace.classes.Get(element.Text(L"Name"));
        if (Class* base = Optional(m_workspace.classes, element, L"Base")) {
            type.base = base;
            base->subClasses.push_back(&type);
        }
        ForEach(element, L"Qualifier",
                [&](const Element& child) { type.qualifiers[child.Text(L"Name")] = child.Text(L"Value", L""); });
        ForEach(element, L"Attribute", [&](const Element& child) { AddAttribute(type, child); });
    }

    void AddAttribute(Class& type, const Element& element)
    {
        AttributeDefinition& attribute = type.ownAttributes.Add(element.Text(L"Name"));
        attribute.key = m_workspace.DeclareKey(attribute.name);
        attribute.type = AttributeTypeNamed(element.Text(L"Type"));
        attribute.description = element.Text(L"Description", L"");
        attribute.quantity = Optional(m_workspace.quantities, element, L"Quantity");
        attribute.enumeration = Optional(m_workspace.enumerations, element, L"Enumeration");
        attribute.referencedClass = Optional(m_workspace.classes, element, L"Class");
        attribute.isVector = element.Flag(L"Vector");
        attribute.isAssociation = element.Flag(L"Association");
        attribute.isSystem = element.Flag(L"System");
        attribute.isCaseFixed = element.Flag(L"CaseFixed");
        attribute.isCloneFixed = element.Flag(L"CloneFixed");
        attribute.isTable = element.Flag(L"Table");
        attribute.isColumn = element.Flag(L"Column");
        if (const std::wstring* inverse = element.Find(L"Inverse")) {
            attribute.inverse = m_workspace.DeclareKey(*inverse);
            m_inverses.insert(attribute.inverse);
        }
    }

    void AddClassView(const Element& element)
    {
        ClassView& view = m_workspace.classViews.Add(element.Text(L"Name"));
        view.displayName = element.Text(L"Display", view.name);
    }

    void FillClassView(const Element& element)
    {
        ClassView& view = m_workspace.classViews.Get(element.Text(L"Name"));
        ForEach(element, L"Attribute", [&](const Element& child) {
            ClassView::Attribute& attribute = view.attributes.Add(child.Text(L"Name"));
            attribute.source = m_workspace.DeclareKey(child.Text(L"Source"));
            attribute.view = Optional(m_workspace.classViews, child, L"View");
        });
    }

    void AddTemplate(const Element& element)
    {
        Template& added = m_workspace.templates.emplace_back();
        added.name = element.Text(L"Name");
        added.type = element.Text(L"Type", L"");
        for (const std::wstring& name : element.List(L"Classes"))
            added.classes.push_back(&m_workspace.classes.Get(name));
    }

    void AddObject(const Element& element)
    {
        Object& object = m_workspace.Create(m_workspace.classes.Get(element.Text(L"Class")), element.Id(L"Id"));
        object.name = element.Text(L"Name", L"");
        if (element.Find(L"Cases")) {
            object.cases.clear();
            for (const std::wstring& id : element.List(L"Cases"))
                object.cases.push_back(DeclaredCase(id));
        }
        if (const std::wstring* id = element.Find(L"Governing"))
            object.governingCase = DeclaredCase(*id);
        else
            object.governingCase = object.cases.empty() ? CaseId::Unnamed : object.cases.front();

        object.lockOwner = element.Text(L"LockOwner", L"");
        if (const std::wstring* claim = element.Find(L"Claim"))
            object.claim = ParseInteger(*claim);
        object.claimants = element.List(L"Claimants");
        object.isInScope = element.Flag(L"InScope");
        object.hasClones = element.Flag(L"HasClones");
        object.isExpandable = !element.Flag(L"NotExpandable");
    }

    void FillObject(const Element& element)
    {
        Object& object = m_workspace.Get(element.Id(L"Id"));
        if (element.Find(L"CorrelatesWith"))
            object.correlatesWith = m_workspace.Get(element.Id(L"CorrelatesWith")).Id();
        ForEach(element, L"Value", [&](const Element& child) { AddValue(object, child); });
    }

    void AddValue(const Object& object, const Element& element)
    {
        const std::wstring& name = element.Text(L"Name");
        const AttributeDefinition* attribute = m_workspace.FindAttribute(object.Type(), name);
        if (!attribute)
            throw Failure(E_INVALIDARG,
                          L"Unknown attribute " + Quoted(name) + L" of the class " + Quoted(object.Type().name));

        const std::wstring* caseId = element.Find(L"Case");
        const Address address{object.Id(), attribute->key, caseId ? DeclaredCase(*caseId) : object.governingCase};
        const std::wstring* data = element.Find(L"Data");
        Value value = data ? ParseValue(*attribute, *data) : Value();

        // A file may spell out a reference that the other side has already brought about.
        if (std::holds_alternative<Reference>(value) && m_inverses.contains(attribute->key))
            return m_workspace.Add(address, std::move(value));

        Slot& slot = m_workspace.Reach(address, m_workspace.Append(address, std::move(value)));
        slot.prefix = element.Text(L"Prefix", L"");
        slot.postfix = element.Text(L"Postfix", L"");
        slot.substitution = element.Text(L"Substitution", L"");
    }

    long DeclaredCase(std::wstring_view id) const { return m_workspace.GetCase(ParseInteger(id)).id; }

    Workspace& m_workspace;
    std::set<AttributeKey> m_inverses;
};

} // namespace

void Load(Workspace& workspace, std::string_view xml, const std::wstring& origin)
{
    try {
        Element document;
        document.children.push_back(ReadElements(xml));
        ForEach(document, L"Workspace", [&](const Element& root) { Loader(workspace).Load(root); });
    } catch (const FileError& error) {
        throw Failure(E_INVALIDARG, origin + L", line " + std::to_wstring(error.Line()) + L": " + ToWide(error.what()));
    }
}

} // namespace host
