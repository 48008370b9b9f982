// GetFolderContents: a pipe's parts, a query's result, the top folders, or a folder's contents and subfolders.
#include "dataservices/kestrova/disciplinefilter.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/folderobjectwriter.h"
#include "dataservices/kestrova/pipecontents.h"
#include "dataservices/kestrova/requesthandler.h"
#include "dataservices/kestrova/topfolders.h"

namespace {

enum { idColumns = 1, idColumn, idFolderOID, idFilter, idPipe, idStart, idCount, idColID, idType, idAttribute, idCase };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"GetFolderContents", idRequest),
    AllowedChild(idColumns),
    IntegerAttribute(L"FolderOID", idFolderOID),
    StringAttribute(L"Filter", idFilter),
    IntegerAttribute(L"Pipe", idPipe),
    IntegerAttribute(L"Start", idStart),
    IntegerAttribute(L"Count", idCount),
    EndOfElement(),
    Element(L"Columns", idColumns),
    AllowedChild(idColumn),
    EndOfElement(),
    Element(L"Column", idColumn),
    IntegerAttribute(L"ColID", idColID),
    StringAttribute(L"Type", idType),
    StringAttribute(L"Attribute", idAttribute),
    StringAttribute(L"Case", idCase),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    long folderOID = 0;
    HeapWString filter;
    long pipe = 0;
    long start = 0;
    long count = 0;
};

struct Relationship {
    Ptr<KMAttribute> attribute;
    long count = 0;
};

auto EntriesOf(KMComException& status, const Ptr<KMObjectCollection>& result)
{
    return ObjectsOf(result, status.Get(result, &KMObjectCollection::GetCount));
}

auto EntriesOf(KMComException&, const Relationship& list)
{
    return ObjectsOf(list.attribute, list.count);
}

class FolderContentsWriter {
public:
    FolderContentsWriter(const Main& main, const Parameters& request, const FolderColumns& columns)
        : m_main(main), m_request(request), m_out(main.Response()), m_objects(main, m_out, columns)
    {
    }

    void Write(KMComException& status)
    {
        status.Check(m_out.CreateAttributeSet());
        if (m_request.pipe >= 1)
            return WritePipe(status);

        if (!m_request.filter.IsEmpty())
            WriteQuery(status);
        else if (m_request.folderOID == 0)
            WriteTopFolders(status);
        else
            WriteFolder(status);
        status.Check(m_out.EndElement(L"FolderContents"));
    }

private:
    void WritePipe(KMComException& status)
    {
        const auto pipe = FetchObject(status, m_main, m_request.pipe, Missing::Item);
        status.Check(WriteFolderXML(0, L"Pipe"));
        status.Check(ProcessPipe(pipe, m_out, m_objects));
    }

    void WriteQuery(KMComException& status)
    {
        const auto result = status.Get(m_main.ClassStore(), &KMClassStore::Query, m_request.filter);
        StartFolderContents(status, 0, m_request.filter);

        const auto objects = com::Query<KMObjectCollection>(TryGet(result, &KMQueryResult::GetObjects));
        if (TryGet(objects, &KMObjectCollection::GetCount) > 0)
            m_filter.CheckDisciplineSetting(m_main.HostContext());
        status.Check(ProcessFolderObjects(objects));
    }

    void WriteTopFolders(KMComException& status)
    {
        StartFolderContents(status, 0, {});
        status.Check(WriteRootFoldersXML());
    }

    void WriteFolder(KMComException& status)
    {
        const auto folder = FetchObject(status, m_main, m_request.folderOID, Missing::Folder);
        StartFolderContents(status, m_request.folderOID, GetObjectName(folder, false));

        Relationship contents;
        Relationship subFolders;
        contents.count = GetAttributeValueCount(folder, L"Contents", contents.attribute);
        subFolders.count = GetAttributeValueCount(folder, L"SubFolders", subFolders.attribute);
        if (contents.count > 0 || subFolders.count > 0)
            m_filter.CheckFolderDiscipline(m_main.HostContext(), folder);
        status.Check(WriteContentsListXML(contents, subFolders));
    }

    void StartFolderContents(KMComException& status, long id, const Bstr& name)
    {
        status.Check(WriteFolderXML(id, name));
        status.Check(m_out.StartElement(L"FolderContents"));
    }

    HRESULT WriteFolderXML(long id, const Bstr& name) const
    {
        return Operation(L"KMDBGetFolderContents::WriteFolderXML", [&](KMComException& status) {
            status.Check(m_out.Add({{L"OID", id}, {L"Name", name, name.Get() != nullptr}}));
        });
    }

    HRESULT WriteContentsListXML(const Relationship& contents, const Relationship& subFolders)
    {
        return Operation(L"KMDBGetFolderContents::WriteContentsListXML", [&](KMComException& status) {
            status.Check(m_out.Clear());
            if (!contents.attribute || !subFolders.attribute)
                return;
            if (contents.count <= 0 && subFolders.count <= 0)
                return IgnoreResult(m_out.WritePlainElement(L"Objects"));

            for (const Relationship& list : {contents, subFolders}) {
                if (list.count > 0)
                    status.Check(ProcessFolderObjects(list));
            }
        });
    }

    // One page of a list. Entries that are missing or hidden still use up their positions.
    HRESULT ProcessFolderObjects(const auto& list)
    {
        return Operation(L"KMDBGetFolderContents::ProcessFolderObjects", [&](KMComException& status) {
            IgnoreResult(m_out.StartPlainElement(L"Objects"));
            const auto entries = EntriesOf(status, list);
            const long skipped = std::max(m_request.start, 1L) - 1;
            const long rest = entries.Count() - skipped;
            const long length = m_request.count == 0 ? rest : std::min(rest, m_request.count);
            for (long taken = 0; taken < length; ++taken) {
                const Ptr<KMObject> entry = entries.At(skipped + taken + 1);
                if (entry && !IsHidden(entry))
                    status.Check(m_objects.ProcessFolderObject(entry));
            }
            status.Check(m_out.EndElement(L"Objects"));
        });
    }

    // Releases are there for the other disciplines to see.
    bool IsHidden(KMObject* entry) const
    {
        return m_filter.IsHiddenByDiscipline(entry) && !ObjectIsA(entry, L"RetrievableFolder");
    }

    // The activity is known by this spelling.
    HRESULT WriteRootFoldersXML()
    {
        return Operation(L"KMDBGetFolderContent::WriteRootFoldersXML", [&](KMComException& status) {
            status.Check(m_out.Clear());
            bool isStarted = false;
            ForEachTopFolder(status, m_main, [&](KMObject* folder) {
                if (!std::exchange(isStarted, true))
                    IgnoreResult(m_out.StartPlainElement(L"Objects"));
                status.Check(m_objects.ProcessFolderObject(folder));
            });
            status.Check(isStarted ? m_out.EndElement(L"Objects") : m_out.WritePlainElement(L"Objects"));
        });
    }

    const Main& m_main;
    const Parameters& m_request;
    ResponseWriter m_out;
    FolderObjectWriter m_objects;
    DisciplineFilter m_filter;
};

class FolderColumnHandler : public RequestHandler<FolderColumn> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {
            {idColID, &m_request.colID},
            {idType, &m_request.type},
            {idAttribute, &m_request.attribute},
            {idCase, &m_request.caseName},
        };
        return StoreAttribute(id, value, fields);
    }

    FolderColumn TakeColumn() noexcept { return std::move(m_request); }
};

class FolderColumnsHandler : public RequestHandler<FolderColumns> {
public:
    using RequestHandler::RequestHandler;

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        return OfferChildHandler(childId, idColumn, m_column, handler);
    }

    HRESULT ChildElementEnded(int, SAXSchemaElementHandler*) override
    {
        m_request.Append(m_column.TakeColumn());
        return S_OK;
    }

    const FolderColumns& Columns() const noexcept { return m_request; }

private:
    FolderColumnHandler m_column{m_main};
};

class GetFolderContentHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        return OfferChildHandler(childId, idColumns, m_columns, handler);
    }

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {
            {idFolderOID, &m_request.folderOID}, {idFilter, &m_request.filter}, {idPipe, &m_request.pipe},
            {idStart, &m_request.start},         {idCount, &m_request.count},
        };
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        return Operation(L"KMDBGetFolderContents", [this](KMComException& status) {
            if (m_request.folderOID < 0)
                status.SetHResult(E_INVALIDARG);
            else
                FolderContentsWriter(m_main, m_request, m_columns.Columns()).Write(status);
        });
    }

private:
    FolderColumnsHandler m_columns{m_main};
};

using GetFolderContentsSchema = Schema<schema>;
using GetFolderContentsParser = RequestParser<GetFolderContentsSchema, GetFolderContentHandler>;

} // namespace

HRESULT Main::GetFolderContents(BSTR request)
{
    return Serve<GetFolderContentsParser>(L"Kestrova::GetFolderContents", Writer::BeginEnd, request);
}
