#pragma once

#include "globalinclude/comtypes.h"

#include <memory>

// A copy of the first count characters, or of all for 0. No text gives no copy.
std::unique_ptr<wchar_t[]> DupString(const wchar_t* text, size_t count = 0);

// A text parameter of a request. One that the request did not give is null, and reaches the host as a null BSTR.
class HeapWString {
public:
    HeapWString() noexcept = default;
    HeapWString(const wchar_t* text) : m_text(DupString(text)) {}

    const wchar_t* Get() const noexcept { return m_text.get(); }
    const wchar_t* Text() const noexcept { return m_text ? m_text.get() : L""; }
    bool IsEmpty() const noexcept { return *Text() == L'\0'; }
    operator Bstr() const { return Get(); }

private:
    std::unique_ptr<wchar_t[]> m_text;
};
