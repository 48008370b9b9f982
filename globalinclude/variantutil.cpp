/*
 * Reads VARIANTs by type class, converts them, and turns them into XML text and back. Readers
 * first look through a reference to another VARIANT, then take the value directly or through its
 * pointer with Load. Types that share a class share a path, and what has no path of its own goes
 * to OLE Automation through ChangeType. FormatForXML and CoerceVariantForXML build on these
 * readers, and use the project's own number and boolean parsing, which does not depend on the
 * locale.
 */
#include "globalinclude/variantutil.h"

#include "com/boundary.h"
#include "globalinclude/kmcomexception.h"
#include "globalinclude/text.h"
#include "globalinclude/typedvalue.h"

namespace {

constexpr VARTYPE WithoutByRef(VARTYPE type) noexcept
{
    // Only the reference flag goes. An array keeps VT_ARRAY, so it matches no simple type in
    // GetTypeClass and ends up as VT_ERROR.
    return type & ~VT_BYREF;
}

// A value that the VARIANT holds itself or by reference. A null reference reads as zero.
template <class Value>
Value Load(const VARIANT& value, Value direct) noexcept
{
    // The caller has already read the direct member, but for a reference those bits are part of a
    // pointer and must not be used. Value must be the exact type referred to, as it decides how
    // many bytes are read.
    if (!(value.vt & VT_BYREF))
        return direct;
    return value.byref ? *static_cast<const Value*>(value.byref) : Value{};
}

HRESULT ChangeType(const VARIANT& value, VARTYPE type, Variant& result) noexcept
{
    // Unlike Load, which reads a null reference as zero, a conversion reports it as an error.
    if ((value.vt & VT_BYREF) && !value.byref)
        return E_POINTER;
    // MinGW-w64 declares the source without const; it is only read.
    return VariantChangeType(result.Put(), const_cast<VARIANT*>(&value), 0, type);
}

Bstr FormatValue(KMComException& status, const VARIANT& value)
{
    using namespace VariantUtil;
    const auto check = [&](HRESULT hr) {
        if (FAILED(hr))
            status.SetHResult(hr).Throw();
    };

    switch (GetTypeClass(value)) {
    case VT_NULL:
        return {};
    case VT_I4: {
        long integer = 0;
        // The class already matches, so no conversion is asked for. The call can still fail, for
        // example for an unsigned value above LONG_MAX.
        check(ToLong(value, &integer, false));
        return std::to_wstring(integer);
    }
    // A date is written as its number of days, not as a calendar date, and ParseAs reads it back
    // in the same way.
    case VT_R8:
    case VT_DATE: {
        double real = 0;
        check(ToDouble(value, &real, false));
        // FormatDoubleForXML writes at most 32 characters and a terminator, so nothing is cut off
        // here.
        wchar_t text[64];
        FormatDoubleForXML(text, real);
        return text;
    }
    case VT_BSTR:
        return StringOf(value);
    case VT_BOOL: {
        bool flag = false;
        check(ToBool(value, &flag, false));
        return flag ? L"1" : L"0";
    }
    case VT_UNKNOWN:
        status.Throw(E_INVALIDARG, L"Cannot convert a object into an XML string");
    default:
        status.Throw(E_INVALIDARG, L"No defined XML format for variant type");
    }
}

Variant ParseAs(VARTYPE target, const wchar_t* text)
{
    // Empty text means no value for each target, even one that is not supported below.
    if (!text || !*text)
        return Variant::Null();

    switch (target) {
    case VT_I4:
        // Text without a number gives 0 here, not null as for a real: "abc" becomes 0, and "12abc"
        // becomes 12.
        return ParseLong(text);
    case VT_R8:
    case VT_DATE: {
        double real = 0;
        if (!ParseDouble(text, &real))
            return Variant::Null();
        return target == VT_DATE ? Variant::Date(real) : Variant(real);
    }
    case VT_BOOL: {
        bool flag = false;
        // A word that is no boolean is an error, whereas an unreadable real becomes null.
        KMComException().Check(VariantUtil::ParseBool(text, &flag));
        return flag;
    }
    default:
        KMComException().Throw(E_FAIL, L"No defined XML format for given type");
    }
}

} // namespace

namespace VariantUtil {

// A null reference to a VARIANT comes back as it is, and GetTypeClass then gives VT_ERROR for it.
const VARIANT& Dereference(const VARIANT& value) noexcept
{
    // OLE Automation allows one level of such references, no more.
    return value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal ? *value.pvarVal : value;
}

VARTYPE GetTypeClass(const VARIANT& value) noexcept
{
    switch (const VARTYPE type = WithoutByRef(Dereference(value).vt)) {
    case VT_EMPTY:
    case VT_NULL:
        return VT_NULL;
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UINT:
        return VT_I4;
    case VT_R4:
    case VT_R8:
        return VT_R8;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return VT_UNKNOWN;
    case VT_DATE:
    case VT_BSTR:
    case VT_BOOL:
        return type;
    default:
        return VT_ERROR;
    }
}

bool HasValue(const VARIANT& value) noexcept
{
    switch (Dereference(value).vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR:
        return false;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return InterfaceOf(value) != nullptr;
    default:
        return true;
    }
}

BSTR StringOf(const VARIANT& value) noexcept
{
    const VARIANT& held = Dereference(value);
    // The class covers both VT_BSTR and a reference to one, and Load tells them apart.
    return GetTypeClass(value) == VT_BSTR ? Load(held, held.bstrVal) : nullptr;
}

IUnknown* InterfaceOf(const VARIANT& value) noexcept
{
    const VARIANT& held = Dereference(value);
    // The two interface types are loaded separately, so that a reference is read as a pointer of
    // its own type before it becomes an IUnknown.
    if (WithoutByRef(held.vt) == VT_DISPATCH)
        return Load(held, held.pdispVal);
    return WithoutByRef(held.vt) == VT_UNKNOWN ? Load(held, held.punkVal) : nullptr;
}

HRESULT ToBool(const VARIANT& value, bool* result, bool convert) noexcept
{
    const VARIANT& held = Dereference(value);
    if (GetTypeClass(value) == VT_BOOL) {
        *result = Load(held, held.boolVal) != VARIANT_FALSE;
        return S_OK;
    }
    if (!convert)
        return DISP_E_TYPEMISMATCH;
    // Text is read by ParseBool's fixed words, so that the user's locale has no say in it.
    if (GetTypeClass(value) == VT_BSTR)
        return ParseBool(StringOf(value), result);

    Variant converted;
    const HRESULT hr = ChangeType(held, VT_BOOL, converted);
    if (SUCCEEDED(hr))
        *result = converted.boolVal != VARIANT_FALSE;
    return hr;
}

HRESULT ToLong(const VARIANT& value, long* result, bool convert) noexcept
{
    if (!convert && GetTypeClass(value) != VT_I4)
        return DISP_E_TYPEMISMATCH;

    // OLE Automation may let an unsigned integer of the same width wrap round.
    const VARIANT& held = Dereference(value);
    const bool isUnsigned = WithoutByRef(held.vt) == VT_UI4 || WithoutByRef(held.vt) == VT_UINT;
    // 2147483647 passes and 2147483648 is refused. A null reference loads as 0, passes too, and is
    // then refused by ChangeType.
    if (isUnsigned && Load(held, held.ulVal) > ULONG{LONG_MAX})
        return DISP_E_OVERFLOW;

    Variant converted;
    // Text is converted by OLE Automation here, and not by ParseLong.
    const HRESULT hr = ChangeType(held, VT_I4, converted);
    if (SUCCEEDED(hr))
        *result = converted.lVal;
    return hr;
}

HRESULT ToBSTR(const VARIANT& value, BSTR* result) noexcept
{
    // There is no convert flag: a number is a mismatch, and FormatForXML is the way to its text.
    if (GetTypeClass(value) != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    return com::Boundary([&] {
        *result = Bstr(StringOf(value)).Detach();
        return S_OK;
    });
}

HRESULT ToDouble(const VARIANT& value, double* result, bool convert)
{
    const VARIANT& held = Dereference(value);
    // A float has to be loaded as a float, since reading a reference to one as a double would take
    // in bytes beyond it. A date is stored as a double.
    if (GetTypeClass(value) == VT_R8 || GetTypeClass(value) == VT_DATE) {
        *result = WithoutByRef(held.vt) == VT_R4 ? Load(held, held.fltVal) : Load(held, held.dblVal);
        return S_OK;
    }
    if (!convert)
        return DISP_E_TYPEMISMATCH;
    if (held.vt == VT_BSTR) {
        double parsed = 0;
        // S_FALSE passes a SUCCEEDED test, so a caller must compare with S_OK to know that the
        // result was set.
        if (!ParseDouble(held.bstrVal, &parsed))
            return S_FALSE;
        *result = parsed;
        return S_OK;
    }

    Variant converted;
    const HRESULT hr = ChangeType(held, VT_R8, converted);
    if (SUCCEEDED(hr))
        *result = converted.dblVal;
    return hr;
}

HRESULT ParseBool(const wchar_t* text, bool* result) noexcept
{
    static constexpr std::pair<std::wstring_view, bool> words[] = {
        {L"1", true},  {L"true", true},   {L"on", true},   {L"yes", true},
        {L"0", false}, {L"false", false}, {L"off", false}, {L"no", false},
    };
    // Null is looked up as empty text, which matches no word. Only whole words match, so "yes "
    // with a space fails.
    const auto meaning = FindIgnoringCase(words, text ? text : L"");
    if (!meaning)
        return E_FAIL;
    *result = *meaning;
    return S_OK;
}

void FormatForXML(const VARIANT& value, BSTR* text)
{
    KMComException status(L"VariantUtil::FormatForXML", TraceLevelInternal);
    status.TraceEntry();
    // The pointer is checked before it is written to. The output is then nulled ahead of the
    // formatting, so that a throw leaves null there.
    status.CheckPointer(text);
    *text = nullptr;
    *text = FormatValue(status, value).Detach();
}

} // namespace VariantUtil

bool CoerceVariantForXML(Variant& value, VARTYPE target)
{
    if (!VariantUtil::HasValue(value)) {
        value = Variant::Null();
    } else if (target == VT_BSTR) {
        // Formatted into a separate string, because the value is still being read until the call
        // returns.
        Bstr text;
        VariantUtil::FormatForXML(value, text.Put());
        value = std::move(text);
    } else if (VariantUtil::GetTypeClass(value) == VT_BSTR) {
        // The text moves to a local that outlives the parsing, as StringOf only borrows it. If
        // ParseAs throws, the value is left as VT_NULL.
        const Variant text = std::exchange(value, Variant::Null());
        value = ParseAs(target, VariantUtil::StringOf(text));
    } else {
        KMComException().Check(value.ChangeType(target));
    }
    // For VT_R8, "2.5" gives true, while "abc" has become VT_NULL and gives false.
    return value.vt == target;
}
