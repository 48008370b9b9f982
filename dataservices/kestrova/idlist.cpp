#include "dataservices/kestrova/idlist.h"

#include "globalinclude/text.h"
#include "globalinclude/typedvalue.h"

namespace {

// Fails only when the writer refuses to end what the object left open.
HRESULT WriteAndClose(const Main& main, long id, ObjectWriter write)
{
    ResponseWriter out(main.Response());
    IgnoreResult(write(out, id));
    return out.EndOpenElements();
}

} // namespace

void WriteLoneObject(const Main& main, long id, ObjectWriter write)
{
    IgnoreResult(WriteAndClose(main, id, write));
}

void WriteObjectList(KMComException& status, const Main& main, const wchar_t* element, const HeapWString& ids,
                     ObjectWriter write)
{
    ResponseWriter out(main.Response());
    status.Check(out.StartPlainElement(element));

    // An element that stays open would take in the next object, so the list stops there. Each token is read on its
    // own: the C library's conversion would pass over a blank, and take a token of white space for the next id.
    ForEachToken(ids.Text(), L", ", [&](std::wstring_view id) {
        status.Check(WriteAndClose(main, ParseLong(std::wstring(id).c_str()), write));
    });
    status.Check(out.EndElement(element));
}
