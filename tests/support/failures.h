// For unit tests: the failure that a piece of the framework returns or throws.
#pragma once

#include "com/errorinfo.h"
#include "globalinclude/operation.h"
#include "host/text.h"
#include "tests/support/answers.h"

namespace test {

using Errors = std::vector<ErrorElement>;

struct Failure {
    HRESULT hr = S_OK;
    std::string text;
    std::string source;

    Errors Elements() const { return SplitErrors(text); }
};

// A result, together with the error object that it left with the thread.
inline Failure Returned(HRESULT hr)
{
    const com::ErrorFields error = com::FieldsOf(com::TakeErrorInfo());
    return {hr, host::ToUtf8(error.description.View()), host::ToUtf8(error.source.View())};
}

// S_OK if the work throws nothing.
Failure Thrown(const auto& work)
{
    return Returned(AnonymousOperation([&](KMComException&) { work(); }));
}

// Fails as a foreign component does: with a plain description.
inline HRESULT FailWith(HRESULT hr, const Bstr& description, const Bstr& source = {})
{
    SetErrorInfo(0, com::MakeErrorInfo({.description = description, .source = source}));
    return hr;
}

} // namespace test
