#pragma once

#include "com/bstr.h"
#include "com/ptr.h"

#include <concepts>

namespace com {

constexpr VARIANT_BOOL ToVariantBool(bool value) noexcept
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Owns what a VARIANT holds. The C++ type of the value chooses the VARTYPE.
class Variant : public VARIANT {
public:
    Variant() noexcept : VARIANT{} {}
    Variant(long value) noexcept;        // VT_I4
    Variant(int value) noexcept;         // VT_I4
    Variant(double value) noexcept;      // VT_R8
    Variant(Bstr text) noexcept;         // VT_BSTR; a null string stays null
    Variant(const wchar_t* text);        // VT_BSTR; likewise
    Variant(const std::wstring& text);   // VT_BSTR
    Variant(IDispatch* object) noexcept; // VT_DISPATCH
    explicit Variant(const VARIANT& other);

    template <std::derived_from<IDispatch> Interface>
    Variant(const Ptr<Interface>& object) noexcept : Variant(object.Get())
    {
    }

    // A template, so that no pointer or number becomes a VT_BOOL by accident.
    Variant(std::same_as<bool> auto value) noexcept : Variant(Bool(ToVariantBool(value))) {}

    // VARIANT_BOOL is a short, which would otherwise pass as a VT_I4.
    Variant(VARIANT_BOOL) = delete;

    static Variant Null() noexcept;
    static Variant Bool(VARIANT_BOOL value) noexcept;
    static Variant Int(int value) noexcept;
    static Variant Date(DATE value) noexcept;

    Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
    Variant(Variant&& other) noexcept : VARIANT(other.Detach()) {}
    ~Variant() { VariantClear(this); }

    Variant& operator=(Variant other) noexcept
    {
        std::swap<VARIANT>(*this, other);
        return *this;
    }

    // For an out parameter: clears the value held, and takes over the one that the callee stores.
    VARIANT* Put() noexcept
    {
        *this = {};
        return this;
    }

    // Hands the value over to the caller.
    [[nodiscard]] VARIANT Detach() noexcept { return std::exchange<VARIANT>(*this, VARIANT{}); }

    // The value stays as it is when it cannot be converted.
    HRESULT ChangeType(VARTYPE type) noexcept { return VariantChangeType(this, this, 0, type); }
};

} // namespace com
