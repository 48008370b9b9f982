#include "dataservices/kestrova/idlist.h"

#include "globalinclude/text.h"
#include "globalinclude/typedvalue.h"

void WriteListedObject(KMComException& status, const Main& main, long id, ObjectWriter write)
{
    ResponseWriter out(main.Response());
    IgnoreResult(write(out, id));

    // Left open, they would take in the next object.
    status.Check(out.EndOpenElements());
}

void WriteObjectList(KMComException& status, const Main& main, const wchar_t* element, const HeapWString& ids,
                     ObjectWriter write)
{
    ResponseWriter out(main.Response());
    status.Check(out.StartPlainElement(element));
    ForEachToken(ids.Text(), L", ",
                 [&](std::wstring_view id) { WriteListedObject(status, main, ParseLong(id), write); });
    status.Check(out.EndElement(element));
}
