// The XML that the two attribute view requests share, and its handlers.
#pragma once

#include "dataservices/kestrova/attributeviewrequest.h"
#include "dataservices/kestrova/requesthandler.h"

#include <array>

// The attribute ids lead from a row of AttributeViewTable to the field list in
// AttributeViewHandler::Attribute, and idCaseOrder leads to GetChildHandler. A new XML attribute
// therefore needs an id, a row and an entry in that list.
enum {
    idCaseOrder = 1,
    idCaseId,
    idAllCases,
    idOID,
    idMultipleOIDs,
    idAllAttributes,
    idIncludeAssociations,
    idIncludeSystem,
    idIncludeDeprecated,
    idForceAttributeView,
    idUnitSet,
    idClassView,
    idCaseName,
    idSpecificAttributes,
};

// OID has an id and a field but no row here, so a request that takes it must pass the row in
// ownAttributes. These rows land inside the Attributes element, ahead of its EndOfElement. The
// array gets its length from the number of rows, so nothing has to be counted by hand.
constexpr auto AttributeViewTable(std::same_as<SchemaEntry> auto... ownAttributes)
{
    return std::array{
        Root(),
        IntegerText(L"CaseId", idCaseId),
        Element(L"Attributes", idRequest),
        BooleanAttribute(L"AllCases", idAllCases),
        ownAttributes...,
        StringAttribute(L"MultipleOIDs", idMultipleOIDs),
        BooleanAttribute(L"AllAttributes", idAllAttributes),
        BooleanAttribute(L"IncludeAssociations", idIncludeAssociations),
        BooleanAttribute(L"IncludeSystem", idIncludeSystem),
        BooleanAttribute(L"IncludeDeprecated", idIncludeDeprecated),
        BooleanAttribute(L"ForceAttributeView", idForceAttributeView),
        StringAttribute(L"UnitSet", idUnitSet),
        StringAttribute(L"ClassView", idClassView),
        StringAttribute(L"CaseName", idCaseName),
        StringAttribute(L"SpecificAttributes", idSpecificAttributes),
        AllowedChild(idCaseOrder),
        EndOfElement(),
        Element(L"CaseOrder", idCaseOrder),
        AllowedChild(idCaseId),
        EndOfElement(),
        EndOfTable(),
    };
}

// A later CaseOrder replaces the ids of an earlier one.
class CaseOrderHandler : public DefaultSAXSchemaElementHandler {
public:
    explicit CaseOrderHandler(GrowableArray<long>& caseIds) noexcept : m_caseIds(caseIds) {}

    HRESULT StartElement(int id) override;
    HRESULT SimpleChildElement(int childId, TypedValue value) override;

private:
    // Refers to the list inside the request record, which must outlive this handler.
    GrowableArray<long>& m_caseIds;
};

class AttributeViewHandler : public RequestHandler<AttributeViewRequest> {
public:
    using RequestHandler::RequestHandler;

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override;
    HRESULT Attribute(int id, TypedValue value) override;

protected:
    void WriteOneObject() const;
    void WriteListedObjects(KMComException& status) const;

private:
    // Base classes are constructed before members, so m_request already exists when its caseOrder
    // is bound here.
    CaseOrderHandler m_caseOrder{m_request.caseOrder};
};
