/*
 * A plain record that the XML handlers fill and the attribute writer reads; a field whose XML
 * attribute is absent keeps its default: false, 0 or an empty text.
 */
#pragma once

#include "globalinclude/growablearray.h"
#include "globalinclude/heapwstring.h"

// What GetObjectAttributes and GetMultipleObjectAttributes ask for.
struct AttributeViewRequest {
    bool allCases = false;
    long oid = 0;
    HeapWString multipleOIDs;
    bool allAttributes = false;
    bool includeAssociations = false;
    bool includeSystem = false;
    bool includeDeprecated = false;
    bool forceAttributeView = false;
    HeapWString unitSet;
    HeapWString classView;
    HeapWString caseName;
    HeapWString specificAttributes;
    GrowableArray<long> caseOrder;
};
