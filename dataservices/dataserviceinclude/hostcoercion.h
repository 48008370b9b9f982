// From VARIANTs to the host's objects and classes. No value, and a null pointer, give no object.
#pragma once

#include "globalinclude/comtypes.h"
#include "hostapi/hostapi.h"

namespace VariantUtil {

// A value that is no object is a DISP_E_TYPEMISMATCH.
HRESULT ToObject(const VARIANT& value, Ptr<KMObject>& object) noexcept;
HRESULT ToObjectView(const VARIANT& value, Ptr<KMObjectView>& view) noexcept;

} // namespace VariantUtil

// With a store, these also take an object's id or a class's name. Failures are thrown.
Ptr<KMObject> CoerceToObject(const VARIANT& value, KMObjectStore* store = nullptr);
Ptr<KMClass> CoerceToClass(const VARIANT& value, KMClassStore* store = nullptr);
