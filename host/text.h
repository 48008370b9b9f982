#pragma once

#include "com/platform.h"

#include <string>
#include <string_view>

namespace host {

// What cannot be converted becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring ToWide(std::string_view utf8);

// A null string reads as empty.
inline std::wstring_view ViewOf(BSTR text) noexcept
{
    return {text ? text : L"", SysStringLen(text)};
}

std::wstring Quoted(std::wstring_view text);

// As "%.15g" does in the C locale.
std::string FormatReal(double value);

// As in 0x80004005.
std::string FormatResult(HRESULT hr);

// The bytes of a UTF-8 file, without its byte order mark. Throws Failure.
std::string ReadTextFile(const std::wstring& path);

struct LessWithoutCase {
    using is_transparent = void;
    bool operator()(std::wstring_view left, std::wstring_view right) const noexcept;
};

} // namespace host
