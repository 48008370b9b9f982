// The members of Main that find what other disciplines have released, and what a retrieval would bring.
#include "dataservices/kestrova/discipline.h"
#include "dataservices/kestrova/releaseworkflow.h"
#include "globalinclude/text.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace {

// The text of an attribute that the object has, and that has a first value. The text itself may still be absent.
std::optional<AttributeValue<Bstr>> FindFirstText(KMObject* object, const wchar_t* name)
{
    const auto attribute = QueryAttribute(object, name);
    if (!attribute || !AttributeHasValue(attribute, 1))
        return {};
    return CoerceAttributeToString(attribute);
}

// Visits the retrievable folders that another discipline owns, with that discipline.
void ForEachForeignFolder(const auto& folders, const Bstr& discipline, FunctionRef<void(KMObject*, const Bstr&)> visit)
{
    folders.ForEachPresent([&](KMObject* folder) {
        const auto owner = FindFirstText(folder, L"OwningDiscipline");
        if (owner && owner->isSet && !EqualsInUserLocale(owner->value, discipline))
            visit(folder, owner->value);
    });
}

// Null for an object that is no document, or has no references.
Ptr<KMAttribute> DocumentReferencesOf(KMObject* object)
{
    return ObjectIsA(object, L"Document") ? ReferencesOf(object) : nullptr;
}

// ---- Folders that are still to be retrieved

// Many releases may lead to one document, so each of its references is read once, when a search first reaches it.
class LocalDocument {
public:
    explicit LocalDocument(KMObject* object) : m_object(object) {}

    bool RefersTo(long id)
    {
        const auto references = ReferencesOf(m_object);
        const long count = references ? GetValueCount(references) : 0;
        while (!m_references.contains(id) && m_read < count) {
            if (AttributeHasValue(references, ++m_read))
                m_references.insert(CoerceAttributeToInteger(references, m_read).value);
        }
        return m_references.contains(id);
    }

private:
    Ptr<KMObject> m_object;
    long m_read = 0;
    std::unordered_set<long> m_references;
};

using DocumentsById = std::unordered_map<long, LocalDocument>;

// A released document has been retrieved when the first other document that it refers to refers back to it. A
// document that refers to itself is not its own local copy.
bool IsRetrieved(KMObject* released, const Ptr<KMAttribute>& references, DocumentsById& documents)
{
    const long releasedId = GetObjectOID(released);
    for (const long id : IdsOf(references)) {
        if (const auto local = documents.find(id); id != releasedId && local != documents.end())
            return local->second.RefersTo(releasedId);
    }
    return false;
}

bool HoldsUnretrievedDocument(KMObject* folder, DocumentsById& documents)
{
    const auto contents = QueryAttribute(folder, L"Contents");
    if (!contents)
        return false;
    for (const auto& object : ObjectsOf(contents)) {
        if (const auto references = DocumentReferencesOf(object);
            references && !IsRetrieved(object, references, documents))
            return true;
    }
    return false;
}

// ---- Local documents that a later release supersedes

// A document that another discipline has released.
struct ReleasedCopy {
    long id;
    Ptr<KMAttribute> references;
};

struct ForeignFolder {
    Ptr<KMObject> object;
    Bstr owner;
    std::vector<ReleasedCopy> copies; // in the order of its contents
};

// The retrievable folders of other disciplines, each with the documents released into it.
std::vector<ForeignFolder> FindReleases(const auto& folders, const Bstr& discipline)
{
    std::vector<ForeignFolder> releases;
    ForEachForeignFolder(folders, discipline, [&](KMObject* folder, const Bstr& owner) {
        ForeignFolder& release = releases.emplace_back(ForeignFolder{folder, owner, {}});
        ForEachContent(folder, [&](KMObject* object) {
            if (auto references = DocumentReferencesOf(object))
                release.copies.push_back({GetObjectOID(object), std::move(references)});
        });
    });
    return releases;
}

// Finds the first local document, in instance order, that shares a reference with a released one.
class ReferenceIndex {
public:
    struct Document {
        Ptr<KMObject> object;
        long id;
        std::vector<long> references; // sorted
    };

    void Add(KMObject* object)
    {
        const auto references = ReferencesOf(object);
        if (!references)
            return;
        Document document{object, GetObjectOID(object), {}};
        for (const long reference : IdsOf(references)) {
            if (reference > 0)
                document.references.push_back(reference);
        }
        if (document.id <= 0)
            return;

        std::ranges::sort(document.references);
        m_documents.push_back(std::move(document));
    }

    // A released copy is never a local match, the released document itself included: two releases of one document
    // share its references. (Looking for unretrieved folders, only the released document itself is passed over.) The
    // references are indexed only once the copies are known, so that no search steps over them; until then nothing
    // is found.
    void PassOver(const std::vector<ForeignFolder>& releases)
    {
        std::unordered_set<long> released;
        for (const auto& folder : releases) {
            for (const auto& copy : folder.copies)
                released.insert(copy.id);
        }
        for (size_t position = 0; position < m_documents.size(); ++position) {
            if (released.contains(m_documents[position].id))
                continue;
            for (const long reference : m_documents[position].references)
                m_firstHolders.try_emplace(reference, position);
        }
    }

    const Document* FindLocalMatch(const Ptr<KMAttribute>& references) const
    {
        size_t first = m_documents.size();
        for (const long reference : IdsOf(references)) {
            if (const auto holder = m_firstHolders.find(reference); holder != m_firstHolders.end())
                first = std::min(first, holder->second);
        }
        return first < m_documents.size() ? &m_documents[first] : nullptr;
    }

private:
    std::vector<Document> m_documents;
    std::unordered_map<long, size_t> m_firstHolders; // the first local document that holds a reference
};

// The local document that a released one is newer than, if any.
const ReferenceIndex::Document* FindSuperseded(const ReferenceIndex& index, const ReleasedCopy& released)
{
    const auto* local = index.FindLocalMatch(released.references);
    return local && !std::ranges::binary_search(local->references, released.id) ? local : nullptr;
}

ReleaseItem DescribeUpdate(const ReferenceIndex::Document& local, KMObject* folder, const Bstr& owner)
{
    const Bstr name = GetObjectName(local.object, false);
    const Bstr folderName = FindAttributeText(folder, L"FolderName");
    return {
        .oid = local.id,
        .name = Format(L"%ls (%ld): updated by %ls (%ls)", name.Text(), local.id, owner.Text(), folderName.Text()),
        .className = GetClassName(GetObjectClass(local.object)).Text(),
        .container = folderName.Text(),
        .discipline = owner.Text(),
    };
}

// ---- Objects to retrieve, and what they could be correlated with

// The instances of one class. Those of one template are found without looking at the others again.
class CandidateIndex {
public:
    explicit CandidateIndex(const Ptr<KMObjectCollection>& instances)
    {
        CheckedObjectsOf(instances).ForEachPresent([&](KMObject* object) { m_instances.emplace_back(object); });
    }

    // In instance order. An instance without a template goes with every template.
    void ForEach(const Bstr& templateId, FunctionRef<void(KMObject*)> visit)
    {
        if (templateId.IsEmpty()) {
            std::ranges::for_each(m_instances, visit);
            return;
        }
        IndexTemplates();
        std::vector<size_t> positions;
        std::ranges::merge(m_byTemplate[UserLocaleKey(templateId)], m_withoutTemplate, std::back_inserter(positions));
        for (const size_t position : positions)
            visit(m_instances[position]);
    }

private:
    void IndexTemplates()
    {
        for (; m_indexed < m_instances.size(); ++m_indexed) {
            const auto templateId = FindFirstText(m_instances[m_indexed], L"TemplateID");
            (templateId ? m_byTemplate[UserLocaleKey(templateId->value)] : m_withoutTemplate).push_back(m_indexed);
        }
    }

    std::vector<Ptr<KMObject>> m_instances;
    size_t m_indexed = 0;
    std::unordered_map<std::string, std::vector<size_t>> m_byTemplate;
    std::vector<size_t> m_withoutTemplate;
};

long AutoCorrelateIdOf(KMObject* object)
{
    const auto target = KMComException().Get(object, &KMObject::GetAutoCorrelationTarget);
    const long id = GetObjectOID(target);
    return id > 0 && ObjectIsA(target, L"FolderBase") ? -id : id;
}

class RetrieveLister {
public:
    RetrieveLister(const Main& main, RetrieveItems& items, CandidatesById& candidates)
        : m_main(main), m_items(items), m_candidates(candidates)
    {
    }

    // Only documents and equipment are retrieved, and only while they belong to no discipline.
    void Add(KMObject* object)
    {
        const bool isDocument = ObjectIsA(object, L"Document");
        if ((!isDocument && !ObjectIsA(object, L"ProcessPlantEquipment")) || !GetOwningDiscipline(object).IsEmpty())
            return;

        const wchar_t* nameAttribute = isDocument ? L"DocumentName" : L"ItemNumber";
        auto [id, name] = Describe(object, nameAttribute);
        const long autoCorrelateId = AutoCorrelateIdOf(object);
        const bool isDatasheet = ObjectIsA(object, L"Datasheet");
        const wchar_t* kind = isDatasheet                     ? L"Datasheet"
                              : ObjectIsA(object, L"Diagram") ? L"Diagram"
                                                              : L"ProcessPlantEquipment";
        const auto templateId = isDatasheet ? FindFirstText(object, L"TemplateID") : std::nullopt;

        m_items.push_back({id, std::move(name), kind, autoCorrelateId});
        AddCandidates(id, GetClassName(GetObjectClass(object)), templateId ? templateId->value : Bstr(), nameAttribute);
    }

private:
    static CorrelationCandidate Describe(KMObject* object, const wchar_t* nameAttribute)
    {
        const long id = GetObjectOID(object);
        const Bstr name = NameOrAttribute(object, nameAttribute, Variant::Int(CaseId::Unnamed));
        return {id, Format(L"%ls (%ld)", name.Text(), id)};
    }

    // The object is among its own candidates.
    void AddCandidates(long id, const Bstr& className, const Bstr& templateId, const wchar_t* nameAttribute)
    {
        auto index = m_indexByClass.find(className.Text());
        if (index == m_indexByClass.end()) {
            const auto instances = FindInstances(m_main, className);
            if (!instances)
                return;
            index = m_indexByClass.emplace(className.Text(), instances).first;
        }

        std::vector<CorrelationCandidate> candidates;
        index->second.ForEach(templateId,
                              [&](KMObject* other) { candidates.push_back(Describe(other, nameAttribute)); });
        m_candidates.emplace(id, std::move(candidates));
    }

    const Main& m_main;
    RetrieveItems& m_items;
    CandidatesById& m_candidates;
    std::unordered_map<std::wstring, CandidateIndex> m_indexByClass;
};

} // namespace

HRESULT Main::getUnRetrievedContainers(std::vector<Ptr<KMObject>>& containers) const
{
    return Operation(L"Kestrova::getUnRetrievedContainers", [&](KMComException&) {
        const Bstr discipline = PassReleaseGate(*this);
        if (discipline.IsEmpty())
            return;
        const auto folders = CheckedObjectsOf(FindInstances(*this, L"RetrievableFolder"));
        const auto instances = folders.Count() > 0 ? FindInstances(*this, L"Document") : nullptr;
        if (!instances)
            return;

        DocumentsById documents;
        CheckedObjectsOf(instances).ForEachPresent(
            [&](KMObject* document) { documents.emplace(GetObjectOID(document), document); });
        ForEachForeignFolder(folders, discipline, [&](KMObject* folder, const Bstr&) {
            if (HoldsUnretrievedDocument(folder, documents))
                containers.emplace_back(folder);
        });
    });
}

// A local document is reported once, for the first release that supersedes it.
HRESULT Main::getDocumentsReleasedSinceLastRetrieve(ReleaseItems& items) const
{
    return Operation(L"Kestrova::getDocumentsReleasedSinceLastRetrieve", [&](KMComException&) {
        const Bstr discipline = PassReleaseGate(*this);
        if (discipline.IsEmpty())
            return;
        const auto documents = CheckedObjectsOf(FindInstances(*this, L"Document"));
        const auto folders =
            CheckedObjectsOf(documents.Count() > 0 ? FindInstances(*this, L"RetrievableFolder") : nullptr);
        if (folders.Count() == 0)
            return;

        ReferenceIndex index;
        documents.ForEachPresent([&](KMObject* document) { index.Add(document); });
        const auto releases = FindReleases(folders, discipline);
        index.PassOver(releases);

        std::unordered_set<long> reported;
        for (const auto& [folder, owner, copies] : releases) {
            for (const auto& copy : copies) {
                if (const auto* local = FindSuperseded(index, copy); local && reported.insert(local->id).second)
                    items.push_back(DescribeUpdate(*local, folder, owner));
            }
        }
    });
}

HRESULT Main::getRetrieveObjectsAndCorrelationCandidates(KMObject* folder, RetrieveItems& items,
                                                         CandidatesById& candidates) const
{
    return Operation(L"Kestrova::getRetrieveObjectsAndCorrelationCandidates", [&](KMComException& status) {
        RequireFolder(status, folder);
        if (!ObjectIsA(folder, L"RetrievableFolder"))
            status.ThrowAt(Here(), E_INVALIDARG, L"Folder argument must be derived from Retrievable Folder");
        if (!IsReleaseGateOpen(*this))
            return;

        RetrieveLister lister(*this, items, candidates);
        ForEachContent(folder, [&](KMObject* object) { lister.Add(object); });
    });
}
