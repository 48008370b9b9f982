#pragma once

#include <string_view>

// Whether the text can name an element of XML 1.0. A colon cannot be in it, since that would make a prefix.
bool IsXmlName(std::wstring_view name) noexcept;
