// Comparing, splitting and formatting wide text.
#pragma once

#include "globalinclude/comtypes.h"
#include "globalinclude/functionref.h"
#include "globalinclude/wstringbuffer.h"

#include <optional>
#include <string>
#include <string_view>

bool EqualsIgnoringCase(std::wstring_view left, std::wstring_view right) noexcept;
bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view start) noexcept;

// What a table holds under a name, in any letter case.
template <class Value, size_t count>
std::optional<Value> FindIgnoringCase(const std::pair<std::wstring_view, Value> (&table)[count],
                                      std::wstring_view name) noexcept
{
    for (const auto& [key, value] : table) {
        if (EqualsIgnoringCase(key, name))
            return value;
    }
    return {};
}

// As OLE Automation compares in the user's locale: with case, and null equal to empty.
bool EqualsInUserLocale(const Bstr& left, const Bstr& right) noexcept;

// A key for an index: texts that are equal in that sense have the same.
std::string UserLocaleKey(const Bstr& text);

// Visits the pieces between the separators, leaving out the empty ones.
void ForEachToken(std::wstring_view text, std::wstring_view separators, FunctionRef<void(std::wstring_view)> visit);

constexpr const wchar_t* TrueOrFalse(bool value) noexcept
{
    return value ? L"True" : L"False";
}

// The format is a literal, so that text from a request or from the host can only be an argument.
template <size_t length, class... Arguments>
std::wstring Format(const wchar_t (&format)[length], Arguments... arguments)
{
    static_assert((std::is_scalar_v<Arguments> && ...), "Pass a string's Text(), for %ls");
    FixedWStringBuffer<256> text;
    text.Format(format, arguments...);
    return std::wstring(text.View());
}
