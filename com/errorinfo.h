// COM error objects, and the one that each thread holds.
#pragma once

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

void ClearErrorInfo() noexcept;

} // namespace com
