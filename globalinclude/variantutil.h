// Reading VARIANTs. Everything here looks through a VT_BYREF | VT_VARIANT at the VARIANT behind it.
#pragma once

#include "globalinclude/comtypes.h"

namespace VariantUtil {

const VARIANT& Dereference(const VARIANT& value) noexcept;

// One of VT_NULL, VT_I4, VT_R8, VT_DATE, VT_BSTR, VT_UNKNOWN and VT_BOOL, or VT_ERROR for any other type.
VARTYPE GetTypeClass(const VARIANT& value) noexcept;

// False for VT_EMPTY, VT_NULL, VT_ERROR and a null object.
bool HasValue(const VARIANT& value) noexcept;

// What a string or an object, or a reference to one, holds; borrowed. Null for any other type.
BSTR StringOf(const VARIANT& value) noexcept;
IUnknown* InterfaceOf(const VARIANT& value) noexcept;

// Without convert, a value of another type class is a DISP_E_TYPEMISMATCH. A failure leaves the result alone.
HRESULT ToBool(const VARIANT& value, bool* result, bool convert) noexcept;
HRESULT ToLong(const VARIANT& value, long* result, bool convert) noexcept;
HRESULT ToBSTR(const VARIANT& value, BSTR* result) noexcept;

// Likewise. Text that is no number also leaves the result alone, and gives S_FALSE.
HRESULT ToDouble(const VARIANT& value, double* result, bool convert);

// "1", "true", "on", "yes" and their opposites, in any letter case; E_FAIL for anything else.
HRESULT ParseBool(const wchar_t* text, bool* result) noexcept;

// The value as locale-independent text; null for no value. Throws for an object or a type without a text form.
void FormatForXML(const VARIANT& value, BSTR* text);

} // namespace VariantUtil

// Converts in place, reading text in its XML form. No value, and text that holds none, become VT_NULL.
// Returns whether the value now has the target type; throws when it cannot be converted.
bool CoerceVariantForXML(Variant& value, VARTYPE target);
