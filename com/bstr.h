#pragma once

#include "com/platform.h"

#include <string>
#include <string_view>
#include <utility>

namespace com {

// Owns a BSTR. A null string reads as empty, but stays null when it is copied or passed on.
// A string that cannot be allocated throws _com_error with E_OUTOFMEMORY.
class Bstr {
public:
    Bstr() noexcept = default;
    Bstr(const wchar_t* text);
    Bstr(std::wstring_view text);
    Bstr(const std::wstring& text) : Bstr(std::wstring_view(text)) {}
    Bstr(const Bstr& other);
    Bstr(Bstr&& other) noexcept : m_text(other.Detach()) {}
    ~Bstr() { SysFreeString(m_text); }

    Bstr& operator=(Bstr other) noexcept
    {
        std::swap(m_text, other.m_text);
        return *this;
    }

    BSTR Get() const noexcept { return m_text; }
    const wchar_t* Text() const noexcept { return m_text ? m_text : L""; }
    std::wstring_view View() const noexcept { return {Text(), SysStringLen(m_text)}; }
    bool IsEmpty() const noexcept { return SysStringLen(m_text) == 0; }

    // For an out parameter: frees the string held, and takes over the one that the callee stores.
    BSTR* Put() noexcept
    {
        *this = {};
        return &m_text;
    }

    // Hands the string over to the caller.
    [[nodiscard]] BSTR Detach() noexcept { return std::exchange(m_text, nullptr); }

private:
    BSTR m_text = nullptr;
};

// The registry form: braced, with upper-case hexadecimal digits.
std::wstring ToString(REFGUID id);

} // namespace com
