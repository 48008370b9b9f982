#pragma once

#include "dataservices/kestrova/main.h"
#include "globalinclude/heapwstring.h"

// Writes one Usage element for each value of the object that is this option of the enumeration, for example
// UsedBy="Area 1: Items: P-101: Materials(3) for case Base".
void WriteOptionUsage(KMComException& status, Main& main, KMObject* object, KMEnumeration* enumeration,
                      const HeapWString& option);
