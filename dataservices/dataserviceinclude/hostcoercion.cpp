#include "dataservices/dataserviceinclude/hostcoercion.h"

#include "globalinclude/kmcomexception.h"
#include "globalinclude/variantutil.h"

namespace {

template <class Interface>
HRESULT ToInterface(const VARIANT& value, Ptr<Interface>& result) noexcept
{
    result.Reset();
    if (!VariantUtil::HasValue(value))
        return S_OK;
    if (VariantUtil::GetTypeClass(value) != VT_UNKNOWN)
        return DISP_E_TYPEMISMATCH;
    IUnknown* object = VariantUtil::InterfaceOf(value);
    return object ? com::QueryInto(object, result) : S_OK;
}

HRESULT FindObject(const VARIANT& value, KMObjectStore* store, Ptr<KMObject>& object) noexcept
{
    const VARTYPE type = VariantUtil::GetTypeClass(value);
    if (type == VT_NULL || type == VT_UNKNOWN)
        return ToInterface(value, object);
    if (type != VT_I4 || !store)
        return E_FAIL;

    long id = 0;
    VariantUtil::ToLong(value, &id, false);
    if (id < 0)
        return E_FAIL;
    return id == 0 ? S_OK : store->GetObject(id, object.Put());
}

HRESULT FindClass(const VARIANT& value, KMClassStore* store, Ptr<KMClass>& found) noexcept
{
    const VARTYPE type = VariantUtil::GetTypeClass(value);
    if (!VariantUtil::HasValue(value) || type == VT_UNKNOWN)
        return ToInterface(value, found);
    if (type != VT_BSTR)
        return E_INVALIDARG;

    BSTR name = VariantUtil::StringOf(value);
    if (!name)
        return S_OK;
    return store ? store->GetClass(name, found.Put()) : E_INVALIDARG;
}

} // namespace

HRESULT VariantUtil::ToObject(const VARIANT& value, Ptr<KMObject>& object) noexcept
{
    return ToInterface(value, object);
}

HRESULT VariantUtil::ToObjectView(const VARIANT& value, Ptr<KMObjectView>& view) noexcept
{
    return ToInterface(value, view);
}

Ptr<KMObject> CoerceToObject(const VARIANT& value, KMObjectStore* store)
{
    Ptr<KMObject> object;
    ThrowAtIfFailed(FindObject(value, store, object), L"Unable to coerce argument to an KMObject");
    return object;
}

Ptr<KMClass> CoerceToClass(const VARIANT& value, KMClassStore* store)
{
    Ptr<KMClass> found;
    ThrowAtIfFailed(FindClass(value, store, found), L"Could not coerce argument to an KMClass");
    return found;
}
