#include "dataservices/kestrova/foldertree.h"

#include "dataservices/dataserviceinclude/walkguard.h"

#include <unordered_set>

namespace {

bool IsAncestorFolder(KMObject* folder, long ancestorId)
{
    bool isFound = false;
    ForEachOwner(folder, [&](KMObject* owner) {
        isFound = GetObjectOID(owner) == ancestorId;
        return !isFound;
    });
    return isFound;
}

// Each folder is read once, so that a lattice costs no more than its size.
class SubFolderSearch {
public:
    explicit SubFolderSearch(long soughtId) noexcept : m_soughtId(soughtId) {}

    bool IsInTreeOf(KMObject* folder)
    {
        const WalkGuard::Level guarded(m_guard, folder);
        const long id = GetObjectOID(folder);
        if (id == m_soughtId)
            return true;
        if (id != 0 && !m_readFolders.insert(id).second)
            return false;

        Ptr<KMAttribute> subFolders;
        const long count = GetAttributeValueCount(folder, L"SubFolders", subFolders);
        for (const auto& subFolder : ObjectsOf(subFolders, count)) {
            if (subFolder && IsInTreeOf(subFolder))
                return true;
        }
        return false;
    }

private:
    long m_soughtId;
    std::unordered_set<long> m_readFolders;
    WalkGuard m_guard;
};

} // namespace

bool IsFolder(KMComException& status, KMObject* object)
{
    return ClassIsDerivedFrom(status.Require(status.Get(object, &KMObject::GetClass)), L"FolderBase");
}

bool LiesInside(NamedFolder destination, NamedFolder folder)
{
    return IsAncestorFolder(destination.object, folder.id) || SubFolderSearch(destination.id).IsInTreeOf(folder.object);
}
