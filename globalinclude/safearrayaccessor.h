#pragma once

#include "com/safearray.h"
#include "globalinclude/comtypes.h"
#include "globalinclude/functionref.h"

// A one-dimensional SAFEARRAY, kept locked while it is read. Elements are counted from 0, whatever its bounds.
class SafeArrayAccessor {
public:
    enum class Elements {
        Integers,   // VT_I2, VT_I4 or VT_VARIANT
        Interfaces, // VT_DISPATCH, VT_UNKNOWN or VT_VARIANT
        Strings,    // VT_BSTR or VT_VARIANT
    };

    SafeArrayAccessor() noexcept = default;

    // No array, and one of another shape or element type, read as empty. With owns, the array is destroyed at
    // the end, also when it was refused.
    SafeArrayAccessor(Elements elements, SAFEARRAY* array, bool owns) noexcept;
    SafeArrayAccessor(Elements elements, com::SafeArray array) noexcept;

    SafeArrayAccessor(const SafeArrayAccessor&) = delete;
    SafeArrayAccessor& operator=(const SafeArrayAccessor&) = delete;
    ~SafeArrayAccessor() { Reset(); }

    // Takes any element type, but fails for no array and for one of another shape.
    HRESULT Attach(SAFEARRAY* array, bool owns);

    int Count() const noexcept { return m_count; }
    VARTYPE ElementType() const noexcept { return m_elementType; }

    // A failure leaves the result alone.
    HRESULT GetLong(int index, long* result) const noexcept;

    // A failure leaves a VT_ERROR in the result.
    HRESULT GetElement(int index, Variant& result) const noexcept;
    static HRESULT GetElement(SAFEARRAY* array, VARTYPE type, LONG* indices, Variant& result) noexcept;

    // Visits a copy of each element. One that cannot be read is thrown.
    void ForEach(FunctionRef<void(Variant& element)> visit) const;

    static VARTYPE GetVartype(SAFEARRAY* array) noexcept;

private:
    HRESULT Lock(SAFEARRAY* array) noexcept;
    void Reset() noexcept;

    com::SafeArray m_owned;
    SAFEARRAY* m_array = nullptr;
    int m_count = 0;
    int m_lowerBound = 0;
    VARTYPE m_elementType = VT_EMPTY;
};

// Visits the elements of a list of any type. No array, and one of another shape, have none.
void ForEachElement(com::SafeArray array, FunctionRef<void(Variant& element)> visit);
