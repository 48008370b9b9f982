#include "com/bstr.h"

#include "com/boundary.h"

namespace com {

Bstr::Bstr(const wchar_t* text) : Bstr(text ? Bstr(std::wstring_view(text)) : Bstr()) {}

Bstr::Bstr(std::wstring_view text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
{
    if (!m_text)
        Throw(E_OUTOFMEMORY);
}

Bstr::Bstr(const Bstr& other) : Bstr(other.m_text ? Bstr(other.View()) : Bstr()) {}

std::wstring ToString(REFGUID id)
{
    wchar_t text[std::size(L"{00000000-0000-0000-0000-000000000000}")] = {};
    StringFromGUID2(id, text, static_cast<int>(std::size(text)));
    return text;
}

} // namespace com
