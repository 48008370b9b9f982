/*
 * Reads a one-dimensional SAFEARRAY under a lock and hands out its elements as Variants. The
 * constructors and Attach check the shape and then go through Lock, which fills in the array, its
 * element type, lower bound and count together; the reading methods work from those fields alone.
 * A refused array leaves the count at 0, so a loop over it visits nothing.
 */
#include "globalinclude/safearrayaccessor.h"

#include "globalinclude/operation.h"
#include "globalinclude/variantutil.h"

namespace {

using Elements = SafeArrayAccessor::Elements;

// The usual element type of each kind of array, and the other one that it may have.
constexpr std::pair<VARTYPE, VARTYPE> TypesOf(Elements elements) noexcept
{
    if (elements == Elements::Integers)
        return {VT_I4, VT_I2};
    if (elements == Elements::Interfaces)
        return {VT_DISPATCH, VT_UNKNOWN};
    return {VT_BSTR, VT_BSTR};
}

HRESULT ReadElement(SAFEARRAY* array, VARTYPE type, LONG* indices, Variant& result) noexcept
{
    switch (type) {
    case VT_VARIANT:
        return SafeArrayGetElement(array, indices, result.Put());
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_BOOL:
    case VT_UNKNOWN:
        // The values of all these types start at the same place in a VARIANT.
        result.Put()->vt = type;
        // For these types the call writes a bare value and no type, so the type is set by hand
        // first.
        return SafeArrayGetElement(array, indices, &result.llVal);
    default:
        return E_INVALIDARG;
    }
}

} // namespace

SafeArrayAccessor::SafeArrayAccessor(Elements elements, SAFEARRAY* array, bool owns) noexcept
    : m_owned(owns ? array : nullptr)
{
    const auto [usualType, otherType] = TypesOf(elements);
    // No array still reports the usual type, VT_I4 for Integers, while a refused one keeps
    // VT_EMPTY.
    if (!array) {
        m_elementType = usualType;
        return;
    }
    const VARTYPE type = GetVartype(array);
    if (SafeArrayGetDim(array) == 1 && (type == usualType || type == otherType || type == VT_VARIANT))
        Lock(array);
}

SafeArrayAccessor::SafeArrayAccessor(Elements elements, com::SafeArray array) noexcept
    : SafeArrayAccessor(elements, array.Detach(), true)
{
}

HRESULT SafeArrayAccessor::Attach(SAFEARRAY* array, bool owns)
{
    Reset();
    // Taken over before the checks, so that a throw from any of them still destroys an owned
    // array. It moves to m_owned only once the lock holds.
    com::SafeArray owned(owns ? array : nullptr);
    return AnonymousOperation([&](KMComException& status) {
        status.CheckPointer(array);
        if (SafeArrayGetDim(array) != 1)
            status.ThrowAt(Here(), E_INVALIDARG, L"Safe array is not a 1-Dimensional vector");
        if (status.SetHResult(Lock(array)).Failed())
            status.ThrowAt(Here());
        m_owned = std::move(owned);
    });
}

HRESULT SafeArrayAccessor::GetLong(int index, long* result) const noexcept
{
    // An array of VT_VARIANT passes, since there each element has a type of its own for ToLong to
    // convert.
    if (m_elementType != VT_I2 && m_elementType != VT_I4 && m_elementType != VT_VARIANT)
        return E_FAIL;
    Variant element;
    const HRESULT hr = GetElement(index, element);
    return FAILED(hr) ? hr : VariantUtil::ToLong(element, result, true);
}

HRESULT SafeArrayAccessor::GetElement(int index, Variant& result) const noexcept
{
    // With a lower bound of 1, index 0 becomes position 1. The index is not checked here:
    // SafeArrayGetElement refuses one outside the bounds.
    LONG position = m_lowerBound + index;
    return GetElement(m_array, m_elementType, &position, result);
}

HRESULT SafeArrayAccessor::GetElement(SAFEARRAY* array, VARTYPE type, LONG* indices, Variant& result) noexcept
{
    const HRESULT hr = ReadElement(array, type, indices, result);
    if (FAILED(hr)) {
        result.Put()->vt = VT_ERROR;
        result.scode = hr;
    }
    return hr;
}

void SafeArrayAccessor::ForEach(FunctionRef<void(Variant& element)> visit) const
{
    for (int index = 0; index < m_count; ++index) {
        Variant element;
        KMComException().Check(GetElement(index, element));
        visit(element);
    }
}

VARTYPE SafeArrayAccessor::GetVartype(SAFEARRAY* array) noexcept
{
    static constexpr std::pair<USHORT, VARTYPE> typeFlags[] = {
        {FADF_BSTR, VT_BSTR},
        {FADF_UNKNOWN, VT_UNKNOWN},
        {FADF_DISPATCH, VT_DISPATCH},
        {FADF_VARIANT, VT_VARIANT},
    };
    for (const auto& [flag, flaggedType] : typeFlags) {
        if (array->fFeatures & flag)
            return flaggedType;
    }
    VARTYPE type = VT_EMPTY;
    // Without a type flag or a stored type the answer is VT_EMPTY. The constructors refuse such an
    // array; Attach takes it, and ReadElement then answers E_INVALIDARG for its elements.
    const bool hasType = (array->fFeatures & FADF_HAVEVARTYPE) && SUCCEEDED(SafeArrayGetVartype(array, &type));
    return hasType ? type : VARTYPE{VT_EMPTY};
}

HRESULT SafeArrayAccessor::Lock(SAFEARRAY* array) noexcept
{
    const HRESULT hr = SafeArrayLock(array);
    if (SUCCEEDED(hr)) {
        // Set only under a successful lock, so a failed one leaves an empty accessor. Both callers
        // have checked that there is one dimension, so the first bound is the whole shape.
        m_array = array;
        m_elementType = GetVartype(array);
        m_lowerBound = array->rgsabound[0].lLbound;
        m_count = static_cast<int>(array->rgsabound[0].cElements);
    }
    return hr;
}

void SafeArrayAccessor::Reset() noexcept
{
    // The unlock must come before m_owned lets go, because a locked array cannot be destroyed.
    if (m_array)
        SafeArrayUnlock(std::exchange(m_array, nullptr));
    m_owned = {};
    m_count = 0;
    m_lowerBound = 0;
    m_elementType = VT_EMPTY;
}

void ForEachElement(com::SafeArray array, FunctionRef<void(Variant& element)> visit)
{
    SafeArrayAccessor elements;
    if (array.Get())
        IgnoreResult(elements.Attach(array.Detach(), true));
    // A failed Attach leaves the count at 0, so its result is not needed: the loop simply has no
    // rounds.
    elements.ForEach(visit);
}
