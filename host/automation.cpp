#include "host/automation.h"

#include "host/failure.h"

namespace host {

bool IsAbsent(const VARIANT& argument) noexcept
{
    const bool isObject = argument.vt == VT_DISPATCH || argument.vt == VT_UNKNOWN;
    return isObject ? !argument.punkVal : argument.vt == VT_EMPTY || argument.vt == VT_NULL || argument.vt == VT_ERROR;
}

com::Variant Converted(const VARIANT& argument, VARTYPE type)
{
    com::Variant value(argument);
    if (value.vt == type)
        return value;
    if (const HRESULT hr = VariantChangeTypeEx(&value, &value, LOCALE_INVARIANT, VARIANT_NOVALUEPROP, type); FAILED(hr))
        throw Failure(hr, L"The value cannot be converted to the type that is needed");
    return value;
}

long IntegerOf(const VARIANT& argument)
{
    if (argument.vt == VT_I4)
        return argument.lVal;
    return IsAbsent(argument) ? 0 : Converted(argument, VT_I4).lVal;
}

std::wstring TextOf(const VARIANT& argument)
{
    return IsAbsent(argument) ? std::wstring() : std::wstring(ViewOf(Converted(argument, VT_BSTR).bstrVal));
}

IUnknown* ObjectOf(const VARIANT& argument)
{
    if (IsAbsent(argument))
        return nullptr;
    if (argument.vt != VT_DISPATCH && argument.vt != VT_UNKNOWN)
        throw Failure(DISP_E_TYPEMISMATCH, L"The value is not an object");
    return argument.punkVal;
}

size_t PositionOf(long index)
{
    if (index < -1)
        throw Failure(E_INVALIDARG, L"The index " + std::to_wstring(index) + L" is negative");
    return index < 1 ? 0 : static_cast<size_t>(index) - 1;
}

size_t PositionOf(const VARIANT& index)
{
    return PositionOf(IntegerOf(index));
}

} // namespace host
