#include "globalinclude/typedvalue.h"

#include "globalinclude/kmcomexception.h"
#include "globalinclude/text.h"
#include "globalinclude/variantutil.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <limits>

namespace {

using RealLimits = std::numeric_limits<double>;

// Drops the white space and the sign in front of a number, and tells whether that was a minus.
bool TakeSign(std::wstring_view& text) noexcept
{
    while (!text.empty() && iswspace(text.front()))
        text.remove_prefix(1);
    const bool isNegative = text.starts_with(L'-');
    if (isNegative || text.starts_with(L'+'))
        text.remove_prefix(1);
    return isNegative;
}

// The exponent of a number that std::from_chars has read, so of ASCII digits only; it saturates.
long long ParseExponent(std::wstring_view text) noexcept
{
    const bool isNegative = TakeSign(text);
    long long magnitude = 0;
    for (const wchar_t digit : text.substr(0, text.find_first_not_of(L"0123456789")))
        magnitude = std::min(magnitude * 10 + (digit - L'0'), static_cast<long long>(INT_MAX));
    return isNegative ? -magnitude : magnitude;
}

// Whether a number that no double can hold is too large, rather than too small.
bool IsHuge(std::wstring_view number) noexcept
{
    const std::wstring_view digits = number.substr(0, number.find_first_of(L"eE"));
    const long long exponent = ParseExponent(number.substr(std::min(digits.size() + 1, number.size())));
    const auto point = static_cast<long long>(std::min(digits.find(L'.'), digits.size()));
    const auto firstDigit = static_cast<long long>(digits.find_first_not_of(L"0."));
    return exponent + point - firstDigit > 0;
}

// The words of VariantUtil::ParseBool, and also their first letters "t" and "f".
bool ParseBoolean(const wchar_t* text, bool* result) noexcept
{
    *result = text && EqualsIgnoringCase(text, L"t");
    return *result || (text && EqualsIgnoringCase(text, L"f")) || SUCCEEDED(VariantUtil::ParseBool(text, result));
}

} // namespace

HRESULT ConvertValue(TypedValue* result, ValueType type, const wchar_t* text)
{
    *result = {.type = type};
    switch (type) {
    case ValueType::String:
        result->value.string = text;
        return S_OK;
    case ValueType::Real:
        result->isNull = !ParseDouble(text, &result->value.real);
        return S_OK;
    case ValueType::Integer:
        result->isNull = !text || !*text;
        result->value.integer = result->isNull ? 0 : ParseLong(text);
        return S_OK;
    case ValueType::Boolean:
        result->isNull = !ParseBoolean(text, &result->value.boolean);
        return S_OK;
    }
    KMComException status;
    status.SetError(E_FAIL, L"Unknown data type specified for conversion");
    return status.Report();
}

long ParseLong(const wchar_t* text) noexcept
{
    // The C library's own conversion takes the decimal digits of every script that it knows, and saturates.
    return text ? std::wcstol(text, nullptr, 10) : 0;
}

bool ParseDouble(const wchar_t* text, double* result)
{
    *result = RealLimits::quiet_NaN();
    std::wstring_view number = text ? text : L"";
    const bool isNegative = TakeSign(number);
    if (number.starts_with(L'-'))
        return false;

    const std::string ascii(number.begin(), std::ranges::find_if(number, [](wchar_t c) { return c > 0x7F; }));
    double magnitude = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude);
    if (error == std::errc::invalid_argument)
        return false;
    if (error == std::errc::result_out_of_range)
        magnitude = IsHuge(number.substr(0, static_cast<size_t>(end - ascii.data()))) ? RealLimits::infinity() : 0;

    *result = isNegative ? -magnitude : magnitude;
    return true;
}

void FormatDoubleForXML(std::span<wchar_t> buffer, double value) noexcept
{
    if (buffer.empty())
        return;
    char ascii[32];
    const char* end = std::to_chars(std::begin(ascii), std::end(ascii), value, std::chars_format::general, 16).ptr;
    const size_t length = std::min(static_cast<size_t>(end - ascii), buffer.size() - 1);
    *std::copy_n(ascii, length, buffer.data()) = L'\0';
}
