// The requests that take a list of object ids write each object on its own: one that fails is traced, its open
// elements are ended, and the request goes on.
#pragma once

#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/main.h"
#include "globalinclude/heapwstring.h"

// Writes one object, through a writer that serves this object only.
using ObjectWriter = FunctionRef<HRESULT(ResponseWriter& out, long id)>;

// For a request without a list. No failure of the host reaches the caller.
void WriteLoneObject(const Main& main, long id, ObjectWriter write);

// Writes the objects inside the element. Their ids are separated by commas and blanks.
void WriteObjectList(KMComException& status, const Main& main, const wchar_t* element, const HeapWString& ids,
                     ObjectWriter write);
