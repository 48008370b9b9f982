#include "globalinclude/heapwstring.h"

#include <algorithm>

std::unique_ptr<wchar_t[]> DupString(const wchar_t* text, size_t count)
{
    if (!text)
        return nullptr;
    const size_t length = count == 0 ? wcslen(text) : wcsnlen(text, count);
    auto copy = std::make_unique<wchar_t[]>(length + 1);
    std::copy_n(text, length, copy.get());
    return copy;
}
