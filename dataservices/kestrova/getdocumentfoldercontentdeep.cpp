// GetDocumentFolderContentDeep: the ids of all that is filed in a tree of document folders, in ascending order.
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/dataserviceinclude/walkguard.h"
#include "dataservices/kestrova/oidhandler.h"

#include <set>
#include <unordered_set>

namespace {

constexpr auto schema = OidTable(L"GetDocumentFolderContentDeep");

void ForEachValue(KMObject* folder, const wchar_t* name, FunctionRef<void(KMObject*)> visit)
{
    const auto relationship = QueryAttribute(folder, name);
    for (long index = 1; index <= GetValueCount(relationship); ++index)
        visit(GetAttributeObject(relationship, index));
}

// A failure ends the walk of one folder only. The first is kept, since the ids are incomplete after it.
class ContentCollector {
public:
    ContentCollector(const Main& main, long folderId)
    {
        const auto [hr, folder] = com::Get(main.ObjectStore(), &KMObjectStore::GetObject, folderId);
        Keep(hr);
        Keep(CollectDocumentFolderContent(folder));
    }

    const std::set<long>& Ids() const noexcept { return m_ids; }
    HRESULT GetResult() const noexcept { return m_firstFailure.GetResult(); }

private:
    HRESULT CollectDocumentFolderContent(KMObject* folder)
    {
        return AnonymousOperation([&](KMComException&) {
            // A folder whose class cannot be read is taken for one of another kind.
            if (!ClassIsDerivedFrom(GetObjectClass(folder), L"DocumentFolder"))
                return;

            // A folder that is reached on a second road adds nothing, and tangled folders have very many roads.
            const WalkGuard::Level guarded(m_guard, folder);
            if (const long id = GetObjectOID(folder); id != 0 && !m_visitedFolders.insert(id).second)
                return;

            ForEachValue(folder, L"Contents", [&](KMObject* object) { m_ids.insert(GetObjectOID(object)); });
            ForEachValue(folder, L"SubFolders", [&](KMObject* below) { Keep(CollectDocumentFolderContent(below)); });
        });
    }

    void Keep(HRESULT hr) noexcept
    {
        if (m_firstFailure.Failed())
            IgnoreResult(hr);
        else if (FAILED(hr))
            m_firstFailure.SetHResult(hr);
    }

    std::set<long> m_ids;
    std::unordered_set<long> m_visitedFolders;
    WalkGuard m_guard;
    KMComException m_firstFailure;
};

class GetDocumentFolderContentDeepHandler : public OidHandler {
public:
    using OidHandler::OidHandler;

    HRESULT EndElement(int) override
    {
        return Operation(L"DocumentFolderContentDeep", [this](KMComException& status) {
            ResponseWriter out(m_main.Response());
            TryCall(m_main.Response(), &KMQResponse::Begin);
            status.Check(out.StartPlainElement(L"DocumentFolderContentDeep"));

            const ContentCollector content(m_main, m_request.oid);
            for (const long id : content.Ids()) {
                status.Check(out.StartPlainElement(L"OID"));
                status.Check(out.WriteRaw(std::to_wstring(id)));
                status.Check(out.EndElement(L"OID"));
            }
            status.Check(out.EndElement(L""));
            m_main.EndResponse();
            status.SetHResult(content.GetResult());
        });
    }
};

using GetDocumentFolderContentDeepSchema = Schema<schema>;
using GetDocumentFolderContentDeepParser =
    RequestParser<GetDocumentFolderContentDeepSchema, GetDocumentFolderContentDeepHandler>;

} // namespace

HRESULT Main::GetDocumentFolderContentDeep(BSTR request)
{
    return Serve<GetDocumentFolderContentDeepParser>(L"Kestrova::GetDocumentFolderContentDeep", Writer::Handler,
                                                     request);
}
