/*
 * Compares wide texts without regard to case or by the user's locale, and splits them into tokens.
 * The ordinal comparisons take views, and those by locale take Bstr.
 */
#include "globalinclude/text.h"

#include "com/boundary.h"

#include <algorithm>

bool EqualsIgnoringCase(std::wstring_view left, std::wstring_view right) noexcept
{
    // Views of different length differ at once, and empty ones do not reach _wcsnicmp, as their
    // data may be null.
    return left.size() == right.size() && (left.empty() || _wcsnicmp(left.data(), right.data(), left.size()) == 0);
}

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view start) noexcept
{
    return EqualsIgnoringCase(text.substr(0, start.size()), start);
}

bool EqualsInUserLocale(const Bstr& left, const Bstr& right) noexcept
{
    return VarBstrCmp(left.Get(), right.Get(), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

std::string UserLocaleKey(const Bstr& text)
{
    const auto map = [&](std::string& key) {
        // For a sort key the size counts bytes, hence the cast. With an empty key the call only
        // returns the size needed.
        const int size = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, text.Text(), -1,
                                      reinterpret_cast<wchar_t*>(key.data()), static_cast<int>(key.size()));
        if (size == 0)
            com::Throw(E_FAIL);
        key.resize(static_cast<size_t>(size));
    };
    std::string key;
    map(key); // measures
    map(key);
    return key;
}

void ForEachToken(std::wstring_view text, std::wstring_view separators, FunctionRef<void(std::wstring_view)> visit)
{
    size_t start = text.find_first_not_of(separators);
    while (start != text.npos) {
        // The last token has no separator after it, so npos becomes the text's size. "a,,b" split
        // at "," visits "a" and "b".
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        visit(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
}
