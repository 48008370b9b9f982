// COM error objects, and the one that each thread holds.
#pragma once

#include "com/boundary.h"
#include "com/bstr.h"
#include "com/ptr.h"

namespace com {

struct ErrorFields {
    Bstr description = {};
    Bstr source = {};
    GUID guid = {};
    Bstr helpFile = {};
    DWORD helpContext = 0;
};

// Empty texts stay unset. The result is empty when the system cannot make an error object.
Ptr<IErrorInfo> MakeErrorInfo(const ErrorFields& fields) noexcept;

// These read no error object as empty fields.
ErrorFields FieldsOf(IErrorInfo* error) noexcept;
Bstr DescriptionOf(IErrorInfo* error) noexcept;
Bstr SourceOf(IErrorInfo* error) noexcept;

// Takes the thread's error object, which leaves the thread without one.
Ptr<IErrorInfo> TakeErrorInfo() noexcept;

// The thread's error object, which stays with the thread.
Ptr<IErrorInfo> PeekErrorInfo() noexcept;

void ClearErrorInfo() noexcept;

// Runs work that returns an HRESULT, where no exception may leave, and leaves the thread's error object as it found
// it: whatever the work does to it is not heard of.
HRESULT KeepingErrorInfo(auto&& work) noexcept
{
    const Ptr<IErrorInfo> kept = TakeErrorInfo();
    const HRESULT hr = Boundary(work);
    SetErrorInfo(0, kept);
    return hr;
}

} // namespace com
