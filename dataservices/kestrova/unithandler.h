// The two requests that name one real attribute of an object, to ask about its units.
#pragma once

#include "dataservices/kestrova/requesthandler.h"

#include <array>

enum { idUnitOID = 1, idUnitCase, idUnitAttrName, idUnitSetName, idUnitOption };

constexpr auto UnitTable(const wchar_t* element, std::same_as<SchemaEntry> auto... ownAttributes)
{
    return std::array{
        Root(),
        Element(element, idRequest),
        IntegerAttribute(L"OID", idUnitOID),
        StringAttribute(L"Case", idUnitCase),
        StringAttribute(L"AttrName", idUnitAttrName),
        StringAttribute(L"SetName", idUnitSetName),
        ownAttributes...,
        EndOfElement(),
        EndOfTable(),
    };
}

struct UnitParameters {
    long oid = 0;
    HeapWString caseName;
    HeapWString attributeName;
    HeapWString setName; // accepted, but not used
    HeapWString option;
};

class UnitHandler : public RequestHandler<UnitParameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override;

protected:
    // Empty when the request names no attribute or no case, and when the attribute is not a real.
    Ptr<KMAttribute> FindRealAttribute(KMComException& status) const;
};
