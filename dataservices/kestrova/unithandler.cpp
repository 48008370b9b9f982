#include "dataservices/kestrova/unithandler.h"

#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/lookup.h"

HRESULT UnitHandler::Attribute(int id, TypedValue value)
{
    const AttributeField fields[] = {
        {idUnitOID, &m_request.oid},
        {idUnitCase, &m_request.caseName},
        {idUnitAttrName, &m_request.attributeName},
        {idUnitSetName, &m_request.setName},
        {idUnitOption, &m_request.option},
    };
    return StoreAttribute(id, value, fields);
}

Ptr<KMAttribute> UnitHandler::FindRealAttribute(KMComException& status) const
{
    const auto object = FetchObject(status, m_main, m_request.oid, Missing::Item);
    if (m_request.attributeName.IsEmpty() || m_request.caseName.IsEmpty())
        return nullptr;

    const auto attribute =
        QueryAttribute(object, m_request.attributeName, FindCaseId(status, m_main, m_request.caseName));
    RequireAttribute(status, attribute, m_request.attributeName);
    return GetAttributeType(attribute) == AttributeType::Real ? attribute : nullptr;
}
