// AssertAttribute: makes room for a value in an attribute, and puts a given object or a new one there.
#include "dataservices/kestrova/accessrule.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/lookup.h"
#include "dataservices/kestrova/requesthandler.h"

namespace {

constexpr const wchar_t* activity = L"Kestrova::AssertAttribute";

enum { idOID = 1, idName, idClass, idClassView, idIndex, idCaseName, idNewObjectID };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"AssertAttribute", idRequest),
    IntegerAttribute(L"OID", idOID),
    StringAttribute(L"Name", idName),
    StringAttribute(L"Class", idClass),
    StringAttribute(L"ClassView", idClassView),
    IntegerAttribute(L"Index", idIndex),
    StringAttribute(L"CaseName", idCaseName),
    IntegerAttribute(L"NewObjectID", idNewObjectID),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    long oid = 0;
    HeapWString name;
    HeapWString className; // accepted, but not used
    HeapWString classView;
    long index = 0;
    HeapWString caseName;
    long newObjectID = 0;
};

constexpr MissingText missingObject{L"This item no longer exists in this workspace."};
constexpr MissingText missingValue{L"This item you are trying to insert no longer exists in this workspace."};

// A vector gets a new position, at its end for an index below 1. Without an object to put there, only an
// attribute that refers to objects gets a value.
template <HostAttribute Attribute>
void InsertValue(KMComException& status, const Ptr<Attribute>& attribute, long index, KMObject* value)
{
    long position = 1;
    if (status.Get(attribute, &Attribute::IsVector) != VARIANT_FALSE) {
        position = index >= 1 ? index : status.Get(attribute, &Attribute::GetCount) + 1;
        status.Call(attribute, &Attribute::InsertValues, position, 1);
    }
    if (value)
        status.Call(attribute, &Attribute::SetValue, position, Variant(), value);
    else if (GetAttributeType(attribute) == AttributeType::Object)
        status.Call(attribute, &Attribute::AssertObjectValue, position, Variant(), Variant());
}

class AssertAttributeHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {
            {idOID, &m_request.oid},
            {idName, &m_request.name},
            {idClass, &m_request.className},
            {idClassView, &m_request.classView},
            {idIndex, &m_request.index},
            {idCaseName, &m_request.caseName},
            {idNewObjectID, &m_request.newObjectID},
        };
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        return Operation(activity, [this](KMComException& status) {
            // The host may answer without an object, which fails only where the object is first used.
            const auto object = FetchObjectOrNone(status, m_main, m_request.oid, missingObject);
            const long valueId = m_request.newObjectID;
            const auto value = valueId > 0 ? FetchObject(status, m_main, valueId, missingValue) : nullptr;
            const long caseId = FindCaseId(status, m_main, m_request.caseName);
            if (object)
                RequireAccess(status, m_main, object, editRefusal);

            if (m_request.classView.IsEmpty())
                InsertValue(status, QueryAttribute(object, m_request.name, caseId), m_request.index, value);
            else if (const auto view = FindView(status, object))
                InsertValue(status, status.Get(view, &KMObjectView::GetAttribute, m_request.name, caseId),
                            m_request.index, value);
        });
    }

private:
    Ptr<KMObjectView> FindView(KMComException& status, KMObject* object) const
    {
        const auto classView =
            FindClassView(status, m_main, m_request.classView, ClassViewNotFound(m_request.classView));
        return status.Get(object, &KMObject::GetView, classView);
    }
};

using AssertAttributeSchema = Schema<schema>;
using AssertAttributeParser = RequestParser<AssertAttributeSchema, AssertAttributeHandler>;

} // namespace

HRESULT Main::AssertAttribute(BSTR request)
{
    return Serve<AssertAttributeParser>(activity, Writer::BeginEnd, request);
}
