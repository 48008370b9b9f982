#include "globalinclude/text.h"

#include <algorithm>

bool EqualsIgnoringCase(std::wstring_view left, std::wstring_view right) noexcept
{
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

void ForEachToken(std::wstring_view text, std::wstring_view separators, FunctionRef<void(std::wstring_view)> visit)
{
    size_t start = text.find_first_not_of(separators);
    while (start != text.npos) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        visit(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
}
