// The members of Main that find what has been changed and not yet released.
#include "dataservices/kestrova/discipline.h"
#include "dataservices/kestrova/releaseworkflow.h"
#include "globalinclude/text.h"

#include <unordered_set>

namespace {

// Shared by both overloads of getIDWFDocumentsFromFolder, so their activities carry the same name.
constexpr const wchar_t* folderActivity = L"Kestrova::getIDWFDocumentsFromFolder";

// A name of "Plan" and an id of 12 give "Plan (12): unreleased".
std::wstring UnreleasedText(const Bstr& name, long id)
{
    return Format(L"%ls (%ld): unreleased", name.Text(), id);
}

// The first of the folders that an object is filed in to pass the test.
Ptr<KMObject> FindFolderOf(KMObject* object, KMClass* type, FunctionRef<bool(KMObject*)> test)
{
    // The class is asked first, so that Folders is queried only on an object whose class has that
    // attribute.
    if (!type || KMComException().Get(type, &KMClass::HasAttribute, L"Folders") == VARIANT_FALSE)
        return nullptr;
    if (const auto folders = QueryAttribute(object, L"Folders")) {
        for (const auto& folder : ObjectsOf(folders)) {
            if (folder && test(folder))
                return folder;
        }
    }
    return nullptr;
}

// A released copy belongs to no discipline of its own.
Ptr<KMObject> FindReleasedCopy(KMObjectStore* store, long id)
{
    // Ids below 1 are turned away without asking the store, and an id with no object behind it
    // gives null.
    if (id < 1 || TryGet(store, &KMObjectStore::ObjectExists, id) == VARIANT_FALSE)
        return nullptr;
    const auto copy = TryGet(store, &KMObjectStore::GetObject, id);
    return copy && GetOwningDiscipline(copy).IsEmpty() ? copy : nullptr;
}

// withoutFlag decides for a document that has no Dirty attribute: getUnReleasedFolders passes true
// and counts it, while the query for one folder passes false and leaves it out.
bool IsDirty(KMObject* document, bool withoutFlag)
{
    const auto flag = QueryAttribute(document, L"Dirty");
    return flag ? CoerceAttributeToBoolean(flag).value : withoutFlag;
}

bool IsContainer(KMObject* folder)
{
    return ObjectIsA(folder, L"PbsV2Container") || ObjectIsA(folder, L"Folder") || ObjectIsA(folder, L"DocumentFolder");
}

// The line of a document in a folder. A counterpart that cannot be looked up counts as none.
ReleaseItem DescribeRelease(const Main& main, KMObject* document, const Bstr& discipline)
{
    const Bstr name = NameOrAttribute(document, L"DocumentName", Variant::Int(CaseId::Unnamed));
    ReleaseItem item{
        .oid = GetObjectOID(document),
        .className = GetClassName(GetObjectClass(document)).Text(),
        .discipline = discipline.Text(),
    };

    Ptr<KMObject> released;
    Ptr<KMObject> releaseFolder;
    // The call resets both pointers first and sets released only together with its folder, so
    // testing released is enough before releaseFolder is read.
    IgnoreResult(main.getIDWFDocumentsFromFolder(document, released, releaseFolder));
    if (released) {
        item.container = GetAttributeText(releaseFolder, L"FolderName").Text();
        item.releasedOID = GetObjectOID(released);
    }
    // With the name "Plan", oid 12 and the container "Issue A" this gives "Plan (12): Issue A
    // (last release)"; with a releasedOID of 0 it gives "Plan (12): unreleased".
    item.name = item.releasedOID > 0
                    ? Format(L"%ls (%ld): %ls (last release)", name.Text(), item.oid, item.container.c_str())
                    : UnreleasedText(name, item.oid);
    return item;
}

// A dirty document is reported through its container, or else by itself; each of them once.
class UnreleasedLister {
public:
    UnreleasedLister(ReleaseItems& items, const Bstr& discipline) : m_items(items), m_discipline(discipline.View()) {}

    void Add(KMComException& status, KMObject* document)
    {
        const auto type = status.Require(GetObjectClass(document));
        const auto container = FindFolderOf(document, type, [](KMObject* folder) { return IsContainer(folder); });
        const long id = GetObjectOID(container ? container.Get() : document);
        // Containers and lone documents share one set of ids. If documents 5 and 6 both lie in
        // folder 9, the first adds an item for 9, and the second finds 9 already listed and adds
        // nothing.
        if (!m_listed.insert(id).second)
            return;

        ReleaseItem item{.oid = id, .discipline = m_discipline};
        if (container) {
            item.name = GetAttributeText(container, L"FolderName").Text();
            item.className = ReleaseItem::folderClass;
        } else {
            item.name = UnreleasedText(NameOrAttribute(document, L"DocumentName", {}), id);
            item.className = status.Get(type, &KMClass::GetName).Text();
        }
        m_items.push_back(std::move(item));
    }

private:
    // The caller's list, which must outlive the lister; items are appended to what it already
    // holds.
    ReleaseItems& m_items;
    std::wstring m_discipline;
    std::unordered_set<long> m_listed;
};

} // namespace

// The latest reference wins.
HRESULT Main::getIDWFDocumentsFromFolder(KMObject* document, Ptr<KMObject>& released, Ptr<KMObject>& folder) const
{
    // Reset before the operation starts, so that the caller finds both empty when the document has
    // no discipline or nothing matches.
    released.Reset();
    folder.Reset();
    return Operation(folderActivity, [&](KMComException&) {
        const Bstr discipline = GetOwningDiscipline(document);
        if (discipline.IsEmpty())
            return;
        // A copy has no discipline itself, so the folder it is filed in must show that the release
        // belongs to the document's discipline.
        const auto isOwnRelease = [&](KMObject* candidate) {
            return ObjectIsA(candidate, L"RetrievableFolder")
                   && EqualsInUserLocale(GetOwningDiscipline(candidate), discipline);
        };

        const auto ids = IdsOf(ReferencesOf(document));
        // Positions count from 1, and the walk runs from the last reference back. With three
        // references, 3 is tried first; if its copy lies in no matching folder, folder stays null
        // and 2 is tried. The first match ends the loop.
        for (long index = ids.Count(); index >= 1 && !folder; --index) {
            const auto copy = FindReleasedCopy(ObjectStore(), ids.At(index));
            folder = FindFolderOf(copy, GetObjectClass(copy), isOwnRelease);
            released = folder ? copy : nullptr;
        }
    });
}

HRESULT Main::getIDWFDocumentsFromFolder(KMObject* folder, ReleaseItems& items) const
{
    return Operation(folderActivity, [&](KMComException& status) {
        RequireFolder(status, folder);
        // An empty discipline ends the query with success and leaves items as it was.
        const Bstr discipline = PassReleaseGate(*this);
        if (discipline.IsEmpty())
            return;

        // Only a document of the gate's own discipline whose Dirty flag is set gets a line; one
        // without the flag is left out.
        ForEachContent(folder, [&](KMObject* object) {
            if (ObjectIsA(object, L"Document") && EqualsInUserLocale(GetOwningDiscipline(object), discipline)
                && IsDirty(object, false))
                items.push_back(DescribeRelease(*this, object, discipline));
        });
    });
}

// The documents of every discipline count here.
HRESULT Main::getUnReleasedFolders(ReleaseItems& items) const
{
    return Operation(L"Kestrova::getUnReleasedFolders", [&](KMComException& status) {
        const Bstr discipline = PassReleaseGate(*this);
        if (discipline.IsEmpty())
            return;

        UnreleasedLister lister(items, discipline);
        // Goes through the Document instances rather than one folder's contents, and the lister
        // merges those that share a container. The gate's discipline labels the items but does not
        // filter them.
        CheckedObjectsOf(FindInstances(*this, L"Document")).ForEachPresent([&](KMObject* document) {
            if (IsDirty(document, true))
                lister.Add(status, document);
        });
    });
}
