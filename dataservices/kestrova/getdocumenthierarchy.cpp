// GetDocumentHierarchy: datasheets and lists by the classes of their templates, diagrams by kind, files and bridges.
#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/dataserviceinclude/hostcoercion.h"
#include "dataservices/kestrova/dombuilder.h"
#include "dataservices/kestrova/drawingkind.h"
#include "globalinclude/safearrayaccessor.h"

#include <list>
#include <unordered_map>

namespace {

using Element = DomBuilder::Element;

// A file or a bridge has these defaults.
struct DocumentState {
    const wchar_t* status = L"Current";
    DATE lastModified = 0;
    Bstr caseName = {};
};

Bstr TextOf(KMObject* object, const wchar_t* name)
{
    return GetAttributeText(object, name, CaseId::Independent);
}

// A class that the host answers with nothing has no instances.
auto InstancesOf(KMClassStore* classes, const wchar_t* className)
{
    KMComException status;
    const auto type = status.Get(classes, &KMClassStore::GetClass, className);
    const auto instances = type ? status.Get(type, &KMClass::GetInstances) : nullptr;
    return ObjectsOf(instances, type ? status.Get(instances, &KMObjectCollection::GetCount) : 0);
}

DocumentState StatusInCase(KMObject* document, long caseId)
{
    enum { InWork = 1, Submitted, Checked, Issued };
    const auto dateOf = [&](const wchar_t* name) {
        return CoerceAttributeToDate(QueryAttribute(document, name, caseId)).value;
    };

    const long status = CoerceAttributeToInteger(QueryAttribute(document, L"Status", caseId)).value;
    const DATE submitted = dateOf(L"LastSubmittedDate");
    const DATE checked = dateOf(L"LastCheckedDate");
    const DATE issued = dateOf(L"LastIssuedDate");
    const DATE withdrawn = dateOf(L"LastWithdrawnDate");

    if (status == Submitted)
        return {L"Submitted", submitted};
    if (status == Checked)
        return {L"Checked", checked};
    if (status == Issued)
        return {L"Issued", issued};
    if (status == InWork && withdrawn != 0)
        return {L"Withdrawn", withdrawn};
    return {L"Current", dateOf(L"CreatedDate")};
}

// Null for a diagram of no listed kind.
const wchar_t* DiagramKindOf(KMObject* diagram)
{
    if (ObjectIsA(diagram, L"PFD")) {
        const Bstr drawingTemplate = TextOf(diagram, L"DrawingTemplate");
        return drawingTemplate.IsEmpty() ? L"PFD" : DrawingKindOf(drawingTemplate);
    }
    for (const wchar_t* kind : {L"PPID", L"Sim"}) {
        if (ObjectIsA(diagram, kind))
            return kind;
    }
    return nullptr;
}

// One of the groups under the root. Its branches stand in the order of their latest documents. They are kept in
// that order outside the tree, and appended once, because the DOM moves a branch at the cost of all that it holds.
class Group {
public:
    Group(const DomBuilder& dom, const wchar_t* name) : m_dom(dom), m_element(dom.Append(dom.Root(), name)) {}

    const Element& BranchForNextDocument(const Bstr& name)
    {
        const std::wstring key(name.View());
        if (const auto found = m_branchesByName.find(key); found != m_branchesByName.end())
            m_branches.splice(m_branches.end(), m_branches, found->second);
        else
            m_branchesByName.emplace(key, m_branches.insert(m_branches.end(), m_dom.Create(name)));
        return m_branches.back();
    }

    void AppendBranches() const
    {
        for (const Element& branch : m_branches)
            DomBuilder::Append(m_element, branch);
    }

private:
    const DomBuilder& m_dom;
    Element m_element;
    std::list<Element> m_branches;
    std::unordered_map<std::wstring, std::list<Element>::iterator> m_branchesByName;
};

// The templates that datasheets are made from, by name. They are read when the first datasheet asks.
class TemplateIndex {
public:
    struct Entry {
        Ptr<KMTemplate> source;
        Bstr type;
        Bstr name;
    };

    TemplateIndex(KMComException& status, KMHostContext* context)
        : m_list(status.Get(context, &KMHostContext::GetTemplateList)),
          m_count(status.Get(m_list, &KMTemplateList::GetCount))
    {
    }

    const std::vector<Entry>& Find(KMComException& status, const Bstr& name)
    {
        while (m_read < m_count)
            Add(status, TryGet(m_list, &KMTemplateList::GetItem, ++m_read));
        return m_entries[UserLocaleKey(name)];
    }

private:
    void Add(KMComException& status, KMTemplate* source)
    {
        if (!source)
            return;
        const Bstr type = status.Get(source, &KMTemplate::GetType);
        if (EqualsInUserLocale(type, L"Label") || EqualsInUserLocale(type, L"Drawing"))
            return;
        const Bstr name = status.Get(source, &KMTemplate::GetName);
        m_entries[UserLocaleKey(name)].push_back({source, type, name});
    }

    Ptr<KMTemplateList> m_list;
    long m_count;
    long m_read = 0;
    std::unordered_map<std::string, std::vector<Entry>> m_entries;
};

class DocumentTreeBuilder {
public:
    DocumentTreeBuilder(KMComException& status, Main& main) : m_status(status), m_main(main) {}

    void Build()
    {
        const auto classes = m_status.Get(m_main.HostContext(), &KMHostContext::GetClassStore);
        const auto documents = InstancesOf(classes, L"Document");
        const auto files = InstancesOf(classes, L"File");
        const auto bridges = InstancesOf(classes, L"Bridge");
        TemplateIndex templates(m_status, m_main.HostContext());
        m_store = m_status.Get(m_main.HostContext(), &KMHostContext::GetObjectStore);

        documents.ForEachPresent([&](KMObject* document) { AddDocument(document, templates); });
        files.ForEachPresent([&](KMObject* file) { AddFile(file); });
        bridges.ForEachPresent([&](KMObject* bridge) { AddBridge(bridge); });
        for (const Group* group : {&m_datasheets, &m_lists, &m_diagrams})
            group->AppendBranches();
        m_dom.Send(m_main);
    }

private:
    // Any other document than a datasheet or a diagram is left out.
    void AddDocument(KMObject* document, TemplateIndex& templates)
    {
        const long caseId =
            CoerceAttributeToInteger(QueryAttribute(document, L"DefaultCase", CaseId::Independent)).value;
        Bstr caseName = m_status.Get(m_store, &KMObjectStore::GetCaseName, caseId);
        DocumentState state = StatusInCase(document, caseId);
        state.caseName = std::move(caseName);

        if (ObjectIsA(document, L"Datasheet")) {
            for (const auto& sheetTemplate : templates.Find(m_status, TextOf(document, L"TemplateId")))
                AddDatasheet(document, state, sheetTemplate);
        } else if (const wchar_t* kind = ObjectIsA(document, L"Diagram") ? DiagramKindOf(document) : nullptr) {
            AppendDocument(m_diagrams.BranchForNextDocument(kind), document, state, kind, nullptr);
        }
    }

    // Once for each of the template's classes.
    void AddDatasheet(KMObject* datasheet, const DocumentState& state, const TemplateIndex::Entry& sheetTemplate)
    {
        const auto definition = TryGet(sheetTemplate.source, &KMTemplate::GetDefinition);
        if (!definition)
            return;

        Group& group = EqualsInUserLocale(sheetTemplate.type, L"Summary") ? m_lists : m_datasheets;
        const SafeArrayAccessor classes(SafeArrayAccessor::Elements::Interfaces,
                                        m_status.Get(definition, &KMTemplateDefinition::GetClasses, L"R"));
        classes.ForEach([&](const Variant& element) {
            const auto type = CoerceToClass(element);
            const Element& branch = group.BranchForNextDocument(m_status.Get(type, &KMClass::GetName));
            DomBuilder::SetAttributes(branch, {{L"DisplayName", m_status.Get(type, &KMClass::GetDisplayName)}});
            AppendDocument(branch, datasheet, state, sheetTemplate.type.Text(), sheetTemplate.name.Text());
        });
    }

    void AppendDocument(const Element& branch, KMObject* document, const DocumentState& state, const wchar_t* type,
                        const wchar_t* templateName) const
    {
        const DomBuilder::Attributes attributes = {
            {L"OID", m_status.Get(document, &KMObject::GetOID)},
            {L"Name", GetObjectName(document, false)},
            {L"Type", type},
            {L"TemplateName", templateName, templateName != nullptr},
            {L"Case", state.caseName},
            {L"Status", state.status},
            {L"LastModified", state.lastModified},
        };
        m_dom.Append(branch, L"Document", attributes);
    }

    void AddFile(KMObject* file) const
    {
        const DocumentState state;
        const DomBuilder::Attributes attributes = {
            {L"OID", m_status.Get(file, &KMObject::GetOID)},
            {L"Name", TextOf(file, L"FileName")},
            {L"Type", L"File"},
            {L"LinkPath", TextOf(file, L"LinkPath")},
            {L"CheckedOutBy", TextOf(file, L"CheckOutOwner")},
            {L"Status", state.status},
            {L"LastModified", state.lastModified},
            {L"ModifiedBy", TextOf(file, L"ModifiedBy")},
        };
        m_dom.Append(m_files, L"File", attributes);
    }

    void AddBridge(KMObject* bridge) const
    {
        const DocumentState state;
        const DomBuilder::Attributes attributes = {
            {L"OID", m_status.Get(bridge, &KMObject::GetOID)},
            {L"Name", TextOf(bridge, L"Name")},
            {L"Type", L"Bridge"},
            {L"CreatedBy", TextOf(bridge, L"CreatedBy")},
            {L"Status", state.status},
            {L"LastModified", state.lastModified},
        };
        m_dom.Append(m_files, L"File", attributes);
    }

    KMComException& m_status;
    Main& m_main;
    Ptr<KMObjectStore> m_store;
    DomBuilder m_dom{L"All"};
    Group m_datasheets{m_dom, L"Datasheets"};
    Group m_lists{m_dom, L"Lists"};
    Group m_diagrams{m_dom, L"Diagrams"};
    Element m_files = m_dom.Append(m_dom.Root(), L"Documents");
};

} // namespace

HRESULT Main::GetDocumentHierarchy(BSTR)
{
    return AnonymousOperation([this](KMComException& status) { DocumentTreeBuilder(status, *this).Build(); });
}
