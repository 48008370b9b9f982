// Fetching an object that a request names, and that another user may have deleted since the view was drawn.
#pragma once

#include "dataservices/kestrova/main.h"

// What the user is told then. Callers know each of these texts exactly.
struct MissingText {
    const wchar_t* firstLine;
    bool promisesRefresh = true;
};

namespace Missing {
inline constexpr MissingText Item{L"This item no longer exists in the workspace."};
inline constexpr MissingText Folder{L"This folder no longer exists in the workspace."};
inline constexpr MissingText ParentFolder{L"The parent folder no longer exists in the workspace."};
inline constexpr MissingText ReleaseFolder{.firstLine = Folder.firstLine, .promisesRefresh = false};
} // namespace Missing

// A deleted object fails the operation with E_FAIL and the text; any other failure stays the host's.
// The host may also succeed without giving an object, which is an E_POINTER to FetchObject.
Ptr<KMObject> FetchObject(KMComException& status, const Main& main, long id, MissingText text,
                          SourceLocation site = Here());
Ptr<KMObject> FetchObjectOrNone(KMComException& status, const Main& main, long id, MissingText text,
                                SourceLocation site = Here());
