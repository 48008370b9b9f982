// PasteFolderContents: copies or moves objects and folders into a folder. Only folders are ever duplicated;
// a copy of any other object is that object, filed once more.
#include "dataservices/dataserviceinclude/walkguard.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/foldertree.h"
#include "dataservices/kestrova/requesthandler.h"
#include "globalinclude/operation.h"
#include "globalinclude/text.h"

#include <unordered_set>
#include <vector>

namespace {

enum { idPasteData = 1, idObject, idToFolderOID, idPasteType, idFromFolderOID, idOID };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"PasteObjects", idRequest),
    AllowedChild(idPasteData),
    IntegerAttribute(L"ToFolderOID", idToFolderOID),
    IntegerAttribute(L"PasteType", idPasteType),
    EndOfElement(),
    Element(L"PasteData", idPasteData),
    AllowedChild(idObject),
    IntegerAttribute(L"FromFolderOID", idFromFolderOID),
    EndOfElement(),
    Element(L"Object", idObject),
    IntegerAttribute(L"OID", idOID),
    EndOfElement(),
    EndOfTable(),
};

// A folder id of 0 or less is no folder.
struct Destination {
    long toFolderOID = 0;
    long pasteType = 0;

    bool IsMove() const noexcept { return pasteType == 3; }
};

struct Source {
    long fromFolderOID = 0;
};

struct PastedObject {
    long oid = 0;
};

constexpr MissingText missingDestination{L"The destination folder no longer exists in the workspace."};
constexpr MissingText missingSource{L"The source folder no longer exists in the workspace."};

// Files the source's objects in the copy, through the whole tree. The host's copy has its subfolders in the
// source's order.
HRESULT CopyFolderContents(KMObject* source, KMObject* copy, WalkGuard& guard)
{
    return Operation(L"ObjectHandler::EndElement", [&](KMComException& status) {
        const WalkGuard::Level guarded(guard, source);

        const auto contents = ObjectsOf(QueryAttribute(source, L"Contents"));
        const auto copiedContents = QueryAttribute(copy, L"Contents");
        for (long index = 1; index <= contents.Count(); ++index) {
            if (const auto object = contents.At(index))
                status.Call(copiedContents, &KMAttribute::SetValue, index, Variant(), object);
        }

        const auto subFolders = ObjectsOf(QueryAttribute(source, L"SubFolders"));
        const auto copiedSubFolders = QueryAttribute(copy, L"SubFolders");
        for (long index = 1; index <= subFolders.Count(); ++index) {
            const auto subFolder = subFolders.At(index);
            status.Check(CopyFolderContents(subFolder, GetAttributeObject(copiedSubFolders, index), guard));
        }
    });
}

// What the host copied below a member of a copy: the "SubFolders" of a folder, which it must have, and those of any
// other object whose class has "SubFolders" that hold objects, since the host's deep copy follows them too. Any
// other member is a leaf. Of one whose class has no "SubFolders", nothing is read but its class.
Ptr<KMAttribute> CopiedSubFolders(KMComException& status, KMObject* member)
{
    const auto type = status.Require(status.Get(member, &KMObject::GetClass));
    if (ClassIsDerivedFrom(type, L"FolderBase"))
        return GetRelationship(member, L"SubFolders");
    if (status.Get(type, &KMClass::HasAttribute, L"SubFolders") == VARIANT_FALSE)
        return nullptr;
    auto subFolders = GetRelationship(member, L"SubFolders");
    return GetAttributeType(subFolders) == AttributeType::Object ? subFolders : nullptr;
}

// The members of a copy's tree, each after all the members below it, and the later positions of a "SubFolders"
// before the earlier, so that each delete takes the last member of its parent. The walk keeps its own stack and has
// no limit of depth, since a copy that is too deep for the other walks must go as well. A member that is met twice
// is listed once, before every member that holds it. "Contents" are never followed: the objects there are the
// source's.
std::vector<Ptr<KMObject>> ListFolderTree(KMObject* top)
{
    struct Visit {
        Ptr<KMObject> member;
        std::vector<Ptr<KMObject>> unvisited; // the last position last, to be taken first
    };
    std::vector<Ptr<KMObject>> members;
    std::vector<Ptr<IUnknown>> identities;
    std::unordered_set<IUnknown*> seen;
    std::vector<Visit> path;
    KMComException status;

    const auto enter = [&](Ptr<KMObject> member) {
        auto identity = com::Query<IUnknown>(member);
        if (!seen.insert(identity.Get()).second)
            return;
        identities.push_back(std::move(identity));
        Visit visit{std::move(member), {}};
        if (const auto subFolders = CopiedSubFolders(status, visit.member)) {
            for (const auto& subFolder : ObjectsOf(subFolders)) {
                if (subFolder)
                    visit.unvisited.push_back(subFolder);
            }
        }
        path.push_back(std::move(visit));
    };

    enter(top);
    while (!path.empty()) {
        if (auto& unvisited = path.back().unvisited; !unvisited.empty()) {
            Ptr<KMObject> next = std::move(unvisited.back());
            unvisited.pop_back();
            enter(std::move(next));
        } else {
            members.push_back(std::move(path.back().member));
            path.pop_back();
        }
    }
    return members;
}

// Nothing is deleted before the whole tree has been read, and a delete that fails stops the rest: whatever stays is
// still one tree under its top.
void DeleteFolderTree(KMObject* top)
{
    for (const auto& member : ListFolderTree(top)) {
        if (FAILED(com::Call(member.Get(), &KMObject::Delete)))
            return;
    }
}

// A deep copy that the paste has not completed yet. Unless it is kept, it is deleted again with every member of its
// tree; the objects in its contents are the source's, and stay.
class UnfinishedCopy {
public:
    explicit UnfinishedCopy(Ptr<KMObject> copy) noexcept : m_copy(std::move(copy)) {}
    UnfinishedCopy(const UnfinishedCopy&) = delete;
    UnfinishedCopy& operator=(const UnfinishedCopy&) = delete;

    ~UnfinishedCopy()
    {
        if (m_copy)
            Undo([this] { DeleteFolderTree(m_copy); });
    }

    KMObject* Get() const noexcept { return m_copy; }
    void Keep() noexcept { m_copy = nullptr; }

private:
    Ptr<KMObject> m_copy;
};

// A relationship of a folder that the request may leave out.
Ptr<KMAttribute> RelationshipOf(KMObject* folder, const wchar_t* name)
{
    return folder ? GetRelationship(folder, name) : nullptr;
}

class ObjectHandler : public RequestHandler<PastedObject> {
public:
    ObjectHandler(Main& main, const Destination& to, const Source& from) noexcept
        : RequestHandler(main), m_to(to), m_from(from)
    {
    }

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {{idOID, &m_request.oid}};
        return StoreAttribute(id, value, fields);
    }

    // The activity is known by this spelling.
    HRESULT EndElement(int) override
    {
        return Operation(L"KMDBPasterFolder::ObjectHandler", [this](KMComException& status) {
            const auto object = FetchPastedObject(status);
            if (!IsFolder(status, object))
                PasteObject(status, object);
            else if (m_to.IsMove())
                MoveFolder(status, object);
            else
                CopyFolder(status, object);
        });
    }

private:
    Ptr<KMObject> FetchPastedObject(KMComException& status) const
    {
        auto [hr, object] = com::Get(m_main.ObjectStore(), &KMObjectStore::GetObject, m_request.oid);
        if (status.SetHResult(hr).Failed())
            status.ThrowAt(Here(), E_FAIL, L"Cannot copy folder: Cannot read from the source folder");
        if (m_request.oid == m_to.toFolderOID) {
            status.ThrowAt(Here(), E_FAIL,
                           Format(L"Cannot copy %ls: The destination folder is the same as the source folder",
                                  GetObjectName(object, false).Text()));
        }
        return object;
    }

    Ptr<KMObject> FetchDestination(KMComException& status) const
    {
        return m_to.toFolderOID > 0 ? FetchObject(status, m_main, m_to.toFolderOID, missingDestination) : nullptr;
    }

    // The folder that a move takes the object out of: none for a copy, nor when the object stays where it is.
    Ptr<KMObject> FetchSource(KMComException& status) const
    {
        const long from = m_from.fromFolderOID;
        const bool leaves = m_to.IsMove() && from > 0 && from != m_to.toFolderOID;
        return leaves ? FetchObject(status, m_main, from, missingSource) : nullptr;
    }

    // Both folders are fetched first, so that a source that fails leaves the object where it was.
    void PasteObject(KMComException& status, KMObject* object) const
    {
        const auto contents = RelationshipOf(FetchDestination(status), L"Contents");
        const auto sourceContents = RelationshipOf(FetchSource(status), L"Contents");
        if (contents)
            AddToRelationship(contents, object);
        if (sourceContents)
            RemoveFromRelationship(sourceContents, object);
    }

    // A move into the folder's own tree does nothing, since it would hang the folder below itself. A folder filed
    // under two parents can lie below the moved one while its owner is elsewhere, so the owners alone do not tell.
    // A destination that cannot take the folder fails before it is detached.
    void MoveFolder(KMComException& status, KMObject* folder) const
    {
        const auto destination = FetchDestination(status);
        if (destination && LiesInside({destination, m_to.toFolderOID}, {folder, m_request.oid}))
            return;
        const auto subFolders = RelationshipOf(destination, L"SubFolders");
        if (m_from.fromFolderOID > 0)
            status.Call(folder, &KMObject::Detach);
        if (subFolders)
            AddToRelationship(subFolders, folder);
    }

    // The copy is hung in last: the destination may lie in the very tree that is copied. A destination that cannot
    // take it fails before the copy is made, and any later failure deletes the copy again.
    void CopyFolder(KMComException& status, KMObject* folder) const
    {
        const auto subFolders = RelationshipOf(FetchDestination(status), L"SubFolders");
        UnfinishedCopy copy(status.Get(folder, &KMObject::Copy));
        WalkGuard guard;
        status.Check(CopyFolderContents(folder, copy.Get(), guard));
        if (subFolders)
            AddToRelationship(subFolders, copy.Get());
        copy.Keep();
    }

    const Destination& m_to;
    const Source& m_from;
};

class PasteDataHandler : public RequestHandler<Source> {
public:
    PasteDataHandler(Main& main, const Destination& to) noexcept : RequestHandler(main), m_object(main, to, m_request)
    {
    }

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        return OfferChildHandler(childId, idObject, m_object, handler);
    }

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {{idFromFolderOID, &m_request.fromFolderOID}};
        return StoreAttribute(id, value, fields);
    }

private:
    ObjectHandler m_object;
};

class PasteObjectsHandler : public RequestHandler<Destination> {
public:
    using RequestHandler::RequestHandler;

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        return OfferChildHandler(childId, idPasteData, m_pasteData, handler);
    }

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {{idToFolderOID, &m_request.toFolderOID}, {idPasteType, &m_request.pasteType}};
        return StoreAttribute(id, value, fields);
    }

private:
    PasteDataHandler m_pasteData{m_main, m_request};
};

using PasteObjectsSchema = Schema<schema>;
using PasteObjectsParser = RequestParser<PasteObjectsSchema, PasteObjectsHandler>;

} // namespace

HRESULT Main::PasteFolderContents(BSTR request)
{
    return Serve<PasteObjectsParser>(L"Kestrova::PasteFolder", Writer::BeginEnd, request);
}
