#include "globalinclude/xmlname.h"

#include <algorithm>
#include <span>

namespace {

struct Range {
    wchar_t first;
    wchar_t last;
};

constexpr Range startCharacters[] = {
    {L'A', L'Z'},     {L'_', L'_'},     {L'a', L'z'},     {0xC0, 0xD6},     {0xD8, 0xF6},
    {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F},
    {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD},
};
constexpr Range laterCharacters[] = {{L'-', L'.'}, {L'0', L'9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

// The two halves of a character from U+10000 to U+EFFFF.
constexpr Range highSurrogates[] = {{0xD800, 0xDB7F}};
constexpr Range lowSurrogates[] = {{0xDC00, 0xDFFF}};

bool IsIn(std::span<const Range> ranges, wchar_t character) noexcept
{
    return std::ranges::any_of(ranges,
                               [=](Range range) { return character >= range.first && character <= range.last; });
}

} // namespace

bool IsXmlName(std::wstring_view name) noexcept
{
    for (size_t index = 0; index < name.size(); ++index) {
        const wchar_t character = name[index];
        if (IsIn(highSurrogates, character) && index + 1 < name.size() && IsIn(lowSurrogates, name[index + 1]))
            ++index;
        else if (!IsIn(startCharacters, character) && (index == 0 || !IsIn(laterCharacters, character)))
            return false;
    }
    return !name.empty();
}
