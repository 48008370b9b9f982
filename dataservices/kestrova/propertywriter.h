// The property rows of an object.
#pragma once

#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/main.h"

// Writes the Properties element of one object, under the activity of the request that it serves.
class KMDBGetObjectProperties {
public:
    KMDBGetObjectProperties(const Main& main, const wchar_t* activity) noexcept : m_main(main), m_activity(activity) {}

    HRESULT operator()(ResponseWriter& out, long id) const;

private:
    const Main& m_main;
    const wchar_t* m_activity;
};

using PropertyRowWriter = FunctionRef<void(const wchar_t* name, const Variant& value)>;

// The rows "Claim Status", "Claimed By", "In Scope" and "Governing Case".
void WriteClaimRows(KMComException& status, const Main& main, KMObject* object, PropertyRowWriter writeRow);
