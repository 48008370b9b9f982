// The method boundary: exceptions inside, an HRESULT with the thread's error object outside.
//
//     return Operation(L"Kestrova::DeleteFolder", [&](KMComException& status) {
//         status.Call(folder, &KMObject::Delete);
//     });
#pragma once

#include "globalinclude/functionref.h"
#include "globalinclude/kmcomexception.h"

using Work = FunctionRef<void(KMComException& status)>;

// Runs the work, and leaves its failure in the holder. An exception that is neither a KMComException nor a
// _com_error is traced and goes on, up to the next ComMethod.
void Attempt(KMComException& status, Work work, SourceLocation site = Here());

// Writes the Enter record and runs the work. A failure gets one layer, whose source is the activity.
[[nodiscard]] HRESULT Operation(const wchar_t* activity, Work work, SourceLocation site = Here());
[[nodiscard]] HRESULT Operation(KMComException status, Work work, SourceLocation site = Here());

// An operation without an Enter record.
[[nodiscard]] HRESULT SilentOperation(const wchar_t* activity, Work work, SourceLocation site = Here());

// An operation with an anonymous holder: no Enter record and no layer.
[[nodiscard]] HRESULT AnonymousOperation(Work work, SourceLocation site = Here());

// An operation that is called from outside the module, and which no exception leaves.
[[nodiscard]] HRESULT ComMethod(KMComException status, Work work, SourceLocation site = Here()) noexcept;

// Takes back what a failed operation had done. The user is to hear of that failure alone: nothing that goes wrong
// in the undo leaves it, and the thread's error object stays the one that the failure left.
void Undo(FunctionRef<void()> work) noexcept;
