// From HRESULTs to exceptions, and back.
#pragma once

#include "com/platform.h"

namespace com {

// This layer reports a failure as a _com_error.
[[noreturn]] void Throw(HRESULT hr);

inline void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        Throw(hr);
}

// The HRESULT that stands for the exception being handled. Call it inside a catch clause only.
HRESULT ResultFromCaughtException() noexcept;

// Runs work that returns an HRESULT, in a place that no exception may leave.
HRESULT Boundary(auto&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        return ResultFromCaughtException();
    }
}

} // namespace com
