// GetSubFolders: one folder, or every top folder, with its subfolders down to a depth.
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/dataserviceinclude/walkguard.h"
#include "dataservices/kestrova/disciplinefilter.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/requesthandler.h"
#include "dataservices/kestrova/topfolders.h"

namespace {

enum { idFolderOID = 1, idDepth, idAllFolders };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"GetSubFolders", idRequest),
    IntegerAttribute(L"FolderOID", idFolderOID),
    IntegerAttribute(L"Depth", idDepth),
    IntegerAttribute(L"AllFolders", idAllFolders),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    long folderOID = 0;
    long depth = 0;
    long allFolders = 0;
};

// Writes one top folder of the answer, and the tree below it.
class FolderTreeWriter {
public:
    FolderTreeWriter(const Main& main, const Parameters& request, long topLevel)
        : m_main(main), m_request(request), m_topLevel(topLevel), m_out(main.Response())
    {
    }

    HRESULT WriteRootFolderXML(KMObject* folder)
    {
        return Operation(L"KMDBGetSubFolders::WriteRootFolderXML", [&](KMComException& status) {
            status.Check(m_out.CreateAttributeSet());
            status.Check(WriteFolderXML(folder, m_topLevel));
            status.Check(WriteSubFolderXML(folder, m_topLevel));
        });
    }

private:
    // Puts the folder's attributes into the set, for WriteSubFolderXML.
    HRESULT WriteFolderXML(KMObject* folder, long level) const
    {
        return Operation(L"KMDBGetSubFolders::WriteFolderXML", [&](KMComException& status) {
            status.Check(m_out.Add({
                {L"OID", GetObjectOID(folder)},
                {L"Name", GetObjectName(folder, false)},
                {L"Class", GetClassName(GetObjectClass(folder))},
                {L"Level", level},
            }));
        });
    }

    HRESULT WriteSubFolderXML(KMObject* folder, long level)
    {
        return Operation(L"KMDBGetSubFolders::WriteSubFolderXML", [&](KMComException& status) {
            const WalkGuard::Level guarded(m_guard, folder);
            const bool isExpandable = status.Get(folder, &KMObject::IsExpandable) == VARIANT_TRUE;
            const bool isWithinDepth = m_request.allFolders != 0 || level - m_topLevel < m_request.depth;

            Ptr<KMAttribute> subFolders;
            if (!isExpandable || !isWithinDepth || GetAttributeValueCount(folder, L"SubFolders", subFolders) <= 0)
                return status.Check(m_out.WriteElement(L"Folder"));

            status.Check(m_out.StartElement(L"Folder"));
            DisciplineFilter filter;
            filter.CheckFolderDiscipline(m_main.HostContext(), folder);
            status.Check(ProcessSubFolders(subFolders, filter, level + 1));
            status.Check(m_out.EndElement(L"Folder"));
        });
    }

    HRESULT ProcessSubFolders(const Ptr<KMAttribute>& subFolders, const DisciplineFilter& filter, long level)
    {
        return Operation(L"KMDBGetSubFolders::ProcessSubFolders", [&](KMComException& status) {
            for (const auto& folder : ObjectsOf(subFolders)) {
                IgnoreResult(m_out.Clear());
                if (!folder || filter.IsHiddenByDiscipline(folder))
                    continue;
                status.Check(WriteFolderXML(folder, level));
                status.Check(WriteSubFolderXML(folder, level));
            }
        });
    }

    const Main& m_main;
    const Parameters& m_request;
    long m_topLevel;
    ResponseWriter m_out;
    WalkGuard m_guard;
};

long CountAncestors(KMObject* folder)
{
    long count = 0;
    ForEachOwner(folder, [&](KMObject*) {
        ++count;
        return true;
    });
    return count;
}

class GetSubFolderHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {
            {idFolderOID, &m_request.folderOID},
            {idDepth, &m_request.depth},
            {idAllFolders, &m_request.allFolders},
        };
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        return Operation(L"Kestrova::KMDBGetSubFolders", [this](KMComException& status) {
            if (m_request.folderOID < 0)
                status.SetHResult(E_INVALIDARG);
            else
                WriteFolders(status);
        });
    }

private:
    void WriteFolders(KMComException& status) const
    {
        const auto writeTree = [&](KMObject* folder, long level) {
            status.Check(FolderTreeWriter(m_main, m_request, level).WriteRootFolderXML(folder));
        };

        ResponseWriter out(m_main.Response());
        status.Check(out.CreateAttributeSet());
        status.Check(out.StartElement(L"Folders"));
        if (m_request.folderOID == 0) {
            ForEachTopFolder(status, m_main, [&](KMObject* folder) { writeTree(folder, 0); });
        } else {
            const auto folder = FetchObject(status, m_main, m_request.folderOID, Missing::Folder);
            writeTree(folder, CountAncestors(folder));
        }
        status.Check(out.EndElement(L"Folders"));
    }
};

using GetSubFoldersSchema = Schema<schema>;
using GetSubFoldersParser = RequestParser<GetSubFoldersSchema, GetSubFolderHandler>;

} // namespace

HRESULT Main::GetSubFolders(BSTR request)
{
    return Serve<GetSubFoldersParser>(L"Kestrova::GetSubFolders", Writer::BeginEnd, request);
}
