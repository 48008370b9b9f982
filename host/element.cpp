#include "host/element.h"

#include <algorithm>
#include <charconv>

namespace host {
namespace {

template <class Number>
Number Parse(std::wstring_view text, const wchar_t* expected)
{
    const std::string digits = ToUtf8(text);
    const char* last = digits.data() + digits.size();
    Number number{};
    const auto [end, error] = std::from_chars(digits.data(), last, number);
    if (error != std::errc() || end != last)
        throw Failure(E_INVALIDARG, Quoted(text) + L" is not " + expected);
    return number;
}

} // namespace

const std::wstring* Element::Find(std::wstring_view attribute) const
{
    const auto found = std::ranges::find(attributes, attribute, [](const auto& entry) { return entry.first; });
    return found == attributes.end() ? nullptr : &found->second;
}

const std::wstring& Element::Text(std::wstring_view attribute) const
{
    if (const std::wstring* text = Find(attribute))
        return *text;
    throw Failure(E_INVALIDARG, L"The element " + Quoted(name) + L" needs the attribute " + Quoted(attribute));
}

std::wstring Element::Text(std::wstring_view attribute, std::wstring_view fallback) const
{
    const std::wstring* text = Find(attribute);
    return text ? *text : std::wstring(fallback);
}

Names Element::List(std::wstring_view attribute) const
{
    const std::wstring text = Text(attribute, L"");
    Names items;
    for (size_t start = 0; !text.empty() && start <= text.size(); start += items.back().size() + 1)
        items.push_back(text.substr(start, text.find(L',', start) - start));
    return items;
}

bool Element::Flag(std::wstring_view attribute) const
{
    const std::wstring* text = Find(attribute);
    if (text && *text != L"1")
        throw Failure(E_INVALIDARG, L"The flag " + Quoted(attribute) + L" is 1 or absent, not " + Quoted(*text));
    return text != nullptr;
}

long Element::Id(std::wstring_view attribute) const
{
    const long id = ParseInteger(Text(attribute));
    if (id <= 0)
        throw Failure(E_INVALIDARG, L"An id is positive, not " + Quoted(Text(attribute)));
    return id;
}

long ParseInteger(std::wstring_view text)
{
    return Parse<long>(text, L"a 32-bit integer");
}

double ParseReal(std::wstring_view text)
{
    return Parse<double>(text, L"a number");
}

bool ParseBoolean(std::wstring_view text)
{
    if (text != L"0" && text != L"1")
        throw Failure(E_INVALIDARG, Quoted(text) + L" is neither 1 nor 0");
    return text == L"1";
}

} // namespace host
