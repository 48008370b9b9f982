#pragma once

#include "dataservices/kestrova/main.h"

// Fails the operation with E_FAIL and the refusal unless the access rule lets the user change the object.
void RequireAccess(KMComException& status, const Main& main, KMObject* object, const wchar_t* refusal,
                   SourceLocation site = Here());

// The refusal of every request that edits an object.
inline constexpr const wchar_t* editRefusal = L"Only objects owned by your discipline can be modified.";
