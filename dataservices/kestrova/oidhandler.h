// The requests whose only attribute is the OID of an object.
#pragma once

#include "dataservices/kestrova/requesthandler.h"

#include <array>

inline constexpr int idOnlyOID = 1;

// The attribute entry carries idOnlyOID, the id that OidHandler::Attribute maps to its field, so
// the two must change together.
constexpr auto OidTable(const wchar_t* element)
{
    return std::array{
        Root(), Element(element, idRequest), IntegerAttribute(L"OID", idOnlyOID), EndOfElement(), EndOfTable(),
    };
}

struct OidParameters {
    // Starts at 0, so a missing OID looks the same as one given as 0.
    long oid = 0;
};

class OidHandler : public RequestHandler<OidParameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {{idOnlyOID, &m_request.oid}};
        return StoreAttribute(id, value, fields);
    }
};
