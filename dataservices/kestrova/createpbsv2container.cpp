// CreatePbsV2Container: makes a plant-breakdown container from a template, and answers its id.
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/newfolder.h"
#include "dataservices/kestrova/requesthandler.h"

namespace {

enum { idTemplateOid = 1, idDisplayName, idParentOID };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"CreatePbsV2Container", idRequest),
    IntegerAttribute(L"templateOid", idTemplateOid),
    StringAttribute(L"DisplayName", idDisplayName),
    IntegerAttribute(L"ParentOID", idParentOID),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    long templateOid = 0;
    HeapWString displayName;
    long parentOID = 0;
};

// promisesRefresh keeps its default of true, so the message also tells the user that the view will
// be refreshed.
constexpr MissingText missingTemplate{L"The template PBS no longer exists in the workspace."};

class CreatePbsV2ContainerHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        // Each row sends one schema id to its field. An attribute that the request omits leaves
        // the default in Parameters: 0 for the ids.
        const AttributeField fields[] = {
            {idTemplateOid, &m_request.templateOid},
            {idDisplayName, &m_request.displayName},
            {idParentOID, &m_request.parentOID},
        };
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        return Operation(L"KMDBCreatePbsV2Container", [this](KMComException& status) {
            // The class, the template, the place and the relationship are all looked up before
            // Make, so that a template deleted by another user, for instance, stops the request
            // before there is a new folder to undo.
            const auto type = status.Get(m_main.ClassStore(), &KMClassStore::GetClass, L"PbsV2Container");
            const auto pbsTemplate = FetchObject(status, m_main, m_request.templateOid, missingTemplate);
            const NewFolderPlace place(status, m_main, m_request.parentOID);
            const auto users = GetRelationship(pbsTemplate, L"PbsV2ContainersUsingThisTemplate");

            // m_created is a member because the folder's fate is still open when this lambda ends:
            // ParseEnded concludes it with the result of the parse. The plain pointer serves only
            // for the steps below.
            KMObject* const container = m_created.Make(status, type);
            status.Call(container, &KMObject::SetName, Variant(), m_request.displayName);
            // The link is entered at both ends: the container joins the template's list of users,
            // and the next line names the template in the container.
            AddToRelationship(users, container);
            SetRelationshipObject(container, L"PbsV2TemplateContainer", pbsTemplate);
            // Settling comes last, when the folder already has its name and its links to the
            // template.
            place.Settle(status, m_created);
        });
    }

    // The new folder is kept only once the whole request text has been read.
    void ParseEnded(HRESULT result) noexcept { m_created.Conclude(result); }

private:
    NewFolder m_created;
};

using CreatePbsV2ContainerSchema = Schema<schema>;
using CreatePbsV2ContainerParser = RequestParser<CreatePbsV2ContainerSchema, CreatePbsV2ContainerHandler>;

} // namespace

HRESULT Main::CreatePbsV2Container(BSTR request)
{
    return Serve<CreatePbsV2ContainerParser>(L"Kestrova::CreatePbsV2Container", Writer::Handler, request);
}
