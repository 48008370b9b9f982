// RemoveAttribute: removes one value of an attribute, or detaches or deletes the object that it refers to.
#include "dataservices/kestrova/accessrule.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/lookup.h"
#include "dataservices/kestrova/requesthandler.h"

namespace {

constexpr const wchar_t* activity = L"Kestrova::RemoveAttribute";

enum { idOID = 1, idName, idIndex, idClassView, idCaseName, idDeleteItem };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"RemoveAttribute", idRequest),
    IntegerAttribute(L"OID", idOID),
    StringAttribute(L"Name", idName),
    IntegerAttribute(L"Index", idIndex),
    StringAttribute(L"ClassView", idClassView),
    StringAttribute(L"CaseName", idCaseName),
    BooleanAttribute(L"DeleteItem", idDeleteItem),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    long oid = 0;
    HeapWString name;
    long index = -1;
    HeapWString classView;
    HeapWString caseName;
    bool deleteItem = false;
};

class RemoveAttributeHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {
            {idOID, &m_request.oid},           {idName, &m_request.name},
            {idIndex, &m_request.index},       {idClassView, &m_request.classView},
            {idCaseName, &m_request.caseName}, {idDeleteItem, &m_request.deleteItem},
        };
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        return Operation(activity, [this](KMComException& status) {
            // The host may answer without an object; that fails only once the view has been ruled out.
            const auto object = FetchObjectOrNone(status, m_main, m_request.oid, Missing::Item);
            const long caseId = FindCaseId(status, m_main, m_request.caseName);
            if (!m_request.classView.IsEmpty())
                status.ThrowAt(Here(), E_NOTIMPL, L"A value cannot be removed through a class view.");
            RequireAccess(status, m_main, status.Require(object.Get()), editRefusal);

            const auto attribute = QueryAttribute(object, m_request.name, caseId);
            if (AttributeTypeFromName(status.Get(attribute, &KMAttribute::GetTypeName)) != AttributeType::Object)
                RemoveValue(status, attribute);
            else if (const auto item = CoerceAttributeToObject(attribute, m_request.index))
                RemoveItem(status, attribute, item);
        });
    }

private:
    void RemoveValue(KMComException& status, KMAttribute* attribute) const
    {
        status.Call(attribute, &KMAttribute::RemoveValues, m_request.index, 1);
    }

    // An association only refers to its object, while any other attribute owns it. The item is another object than
    // the one changed, so its deletion needs a right of its own; nothing has changed before it is asked for.
    void RemoveItem(KMComException& status, KMAttribute* attribute, KMObject* item) const
    {
        if (m_request.deleteItem) {
            RequireAccess(status, m_main, item, editRefusal);
            return status.Call(item, &KMObject::Delete);
        }

        const auto definition = status.Get(attribute, &KMAttribute::GetDefinition);
        if (status.Get(definition, &KMAttributeDefinition::IsAssociation) == VARIANT_TRUE)
            RemoveValue(status, attribute);
        else
            status.Call(item, &KMObject::Detach);
    }
};

using RemoveAttributeSchema = Schema<schema>;
using RemoveAttributeParser = RequestParser<RemoveAttributeSchema, RemoveAttributeHandler>;

} // namespace

HRESULT Main::RemoveAttribute(BSTR request)
{
    return Serve<RemoveAttributeParser>(activity, Writer::BeginEnd, request);
}
