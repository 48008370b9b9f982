#pragma once

#include "host/text.h"

#include <stdexcept>

namespace host {

// How every part of the host refuses something. The gate turns it into an HRESULT and an error object.
class Failure : public std::runtime_error {
public:
    Failure(HRESULT hr, std::wstring_view description) : std::runtime_error(ToUtf8(description)), m_hr(hr) {}

    static Failure Unknown(const std::wstring& kind, std::wstring_view name)
    {
        return {E_INVALIDARG, L"Unknown " + kind + L' ' + Quoted(name)};
    }

    HRESULT Result() const noexcept { return m_hr; }

private:
    HRESULT m_hr;
};

} // namespace host
