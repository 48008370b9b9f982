#include "com/variant.h"

#include "com/boundary.h"

namespace com {

Variant::Variant(long value) noexcept : Variant()
{
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(int value) noexcept : Variant(long{value}) {}

Variant::Variant(double value) noexcept : Variant()
{
    vt = VT_R8;
    dblVal = value;
}

Variant::Variant(Bstr text) noexcept : Variant()
{
    vt = VT_BSTR;
    bstrVal = text.Detach();
}

Variant::Variant(const wchar_t* text) : Variant(Bstr(text)) {}

Variant::Variant(const std::wstring& text) : Variant(Bstr(text)) {}

Variant::Variant(IDispatch* object) noexcept : Variant()
{
    vt = VT_DISPATCH;
    pdispVal = Ptr(object).Detach();
}

Variant::Variant(const VARIANT& other) : Variant()
{
    // MinGW-w64 declares the source without const; it is only read.
    ThrowIfFailed(VariantCopy(this, const_cast<VARIANT*>(&other)));
}

Variant Variant::Null() noexcept
{
    Variant result;
    result.vt = VT_NULL;
    return result;
}

Variant Variant::Bool(VARIANT_BOOL value) noexcept
{
    Variant result;
    result.vt = VT_BOOL;
    result.boolVal = value;
    return result;
}

Variant Variant::Int(int value) noexcept
{
    Variant result;
    result.vt = VT_INT;
    result.intVal = value;
    return result;
}

Variant Variant::Date(DATE value) noexcept
{
    Variant result;
    result.vt = VT_DATE;
    result.date = value;
    return result;
}

} // namespace com
