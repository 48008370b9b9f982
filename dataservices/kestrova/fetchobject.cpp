/*
 * Looks up an object by id and turns the host's "deleted" code into a message for the user.
 * FetchObject adds to FetchObjectOrNone the demand that an object was really given.
 */
#include "dataservices/kestrova/fetchobject.h"

#include "globalinclude/text.h"

Ptr<KMObject> FetchObject(KMComException& status, const Main& main, long id, MissingText text, SourceLocation site)
{
    return status.Require(FetchObjectOrNone(status, main, id, text, site), site);
}

Ptr<KMObject> FetchObjectOrNone(KMComException& status, const Main& main, long id, MissingText text,
                                SourceLocation site)
{
    auto [hr, object] = com::Get(main.ObjectStore(), &KMObjectStore::GetObject, id);
    // This must be tested before the general Check, which would report the host's bare code
    // instead of the text.
    if (hr == KM_E_OBJECT_DELETED) {
        const wchar_t* lastLine =
            text.promisesRefresh ? L"Your view will now be refreshed to bring it up to date." : L"";
        // The second line break stays even when lastLine is empty, so that text ends with a line
        // break.
        status.SetHResult(hr).ThrowAt(
            site, E_FAIL, Format(L"%ls\nIt may have been deleted by another user.\n%ls", text.firstLine, lastLine));
    }
    status.Check(hr, {}, site);
    return object;
}
