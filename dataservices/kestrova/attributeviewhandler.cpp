/*
 * Gathers the XML attributes of the request and the ids below its CaseOrder element into one
 * request record, then has the objects written from it. CaseOrderHandler fills only the list of
 * cases, while AttributeViewHandler stores the other fields. The write methods read the record, so
 * they must run after parsing has filled it.
 */
#include "dataservices/kestrova/attributeviewhandler.h"

#include "dataservices/kestrova/attributewriter.h"
#include "dataservices/kestrova/idlist.h"

namespace {

auto ObjectWriterFor(const Main& main, const AttributeViewRequest& request)
{
    // Each id gets a writer of its own, so no view name or current object carries over from the
    // object before. The lambda holds references, so main and request must outlive it.
    return [&](ResponseWriter& out, long id) { return KMDBGetObjectAttributes(main, request, out).ProcessObject(id); };
}

} // namespace

HRESULT CaseOrderHandler::StartElement(int)
{
    m_caseIds.RemoveAll();
    return S_OK;
}

// Both requests trace it under this name.
HRESULT CaseOrderHandler::SimpleChildElement(int, TypedValue value)
{
    return Operation(L"Kestrova::GetMultipleObjectAttributes",
                     [&](KMComException&) { m_caseIds.Append(value.value.integer); });
}

HRESULT AttributeViewHandler::GetChildHandler(int childId, SAXSchemaElementHandler** handler)
{
    return OfferChildHandler(childId, idCaseOrder, m_caseOrder, handler);
}

HRESULT AttributeViewHandler::Attribute(int id, TypedValue value)
{
    const AttributeField fields[] = {
        {idAllCases, &m_request.allCases},
        {idOID, &m_request.oid},
        {idMultipleOIDs, &m_request.multipleOIDs},
        {idAllAttributes, &m_request.allAttributes},
        {idIncludeAssociations, &m_request.includeAssociations},
        {idIncludeSystem, &m_request.includeSystem},
        {idIncludeDeprecated, &m_request.includeDeprecated},
        {idForceAttributeView, &m_request.forceAttributeView},
        {idUnitSet, &m_request.unitSet},
        {idClassView, &m_request.classView},
        {idCaseName, &m_request.caseName},
        {idSpecificAttributes, &m_request.specificAttributes},
    };
    // An id that is missing from this list has no field to go to.
    return StoreAttribute(id, value, fields);
}

void AttributeViewHandler::WriteOneObject() const
{
    WriteLoneObject(m_main, m_request.oid, ObjectWriterFor(m_main, m_request));
}

void AttributeViewHandler::WriteListedObjects(KMComException& status) const
{
    WriteObjectList(status, m_main, L"ObjectAttributes", m_request.multipleOIDs, ObjectWriterFor(m_main, m_request));
}
