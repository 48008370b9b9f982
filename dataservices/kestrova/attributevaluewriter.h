// The content of an Attribute element: one leaf that is named after the data type, or a Vector of such leaves.
#pragma once

#include "dataservices/dataserviceinclude/attributevalues.h"
#include "dataservices/dataserviceinclude/responsewriter.h"

struct ValueFormat {
    std::optional<AttributeType> type; // an unknown type has no leaves
    const Bstr& unitSet;
    bool isTable;
};

HRESULT WriteSingleAttribute(ResponseWriter& out, const Ptr<KMAttribute>& attribute, const ValueFormat& format);
HRESULT WriteVectorAttribute(ResponseWriter& out, const Ptr<KMAttribute>& attribute, const ValueFormat& format);

// Their twins for a class view. Despite its name, the first writes a single value of any type.
HRESULT WriteStringViewAttribute(ResponseWriter& out, const Ptr<KMViewAttribute>& attribute, const ValueFormat& format);
HRESULT WriteVectorViewAttribute(ResponseWriter& out, const Ptr<KMViewAttribute>& attribute, const ValueFormat& format);
