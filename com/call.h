// Calls an interface method with an owner on both sides: every string argument becomes a real BSTR, every
// value a VARIANT, and what the method hands back is owned from the start. No object gives E_POINTER.
//
//     const auto [hr, name] = com::Get(type, &KMClass::GetName);
#pragma once

#include "com/safearray.h"
#include "com/variant.h"

#include <tuple>
#include <type_traits>

namespace com {

template <class Interface, class... Parameters>
using Method = HRESULT (STDMETHODCALLTYPE Interface::*)(Parameters...);

template <class Value>
struct [[nodiscard]] Result {
    HRESULT hr = S_OK;
    Value value{};
};

namespace detail {

// Lends an argument to a parameter of the given type. A temporary owner lives until the call has returned.
template <class Parameter>
struct In {
    static Parameter From(Parameter argument) noexcept { return argument; }
};

template <>
struct In<BSTR> {
    static BSTR From(const Bstr& argument) noexcept { return argument.Get(); }
};

template <>
struct In<VARIANT> {
    static VARIANT From(const Variant& argument) noexcept { return argument; }
};

// The owner of what an out parameter of the given type receives.
Bstr OwnerFor(BSTR*);
Variant OwnerFor(VARIANT*);
SafeArray OwnerFor(SAFEARRAY**);
long OwnerFor(long*);
VARIANT_BOOL OwnerFor(VARIANT_BOOL*);
template <std::derived_from<IUnknown> Interface>
Ptr<Interface> OwnerFor(Interface**);

template <class... Parameters>
using Output = decltype(OwnerFor(std::get<sizeof...(Parameters) - 1>(std::tuple<Parameters...>())));

} // namespace detail

template <class Interface, class... Parameters>
[[nodiscard]] HRESULT Call(std::type_identity_t<Interface*> object, Method<Interface, Parameters...> method,
                           const auto&... arguments)
{
    return object ? (object->*method)(detail::In<Parameters>::From(arguments)...) : E_POINTER;
}

// For a method whose last parameter is its output.
template <class Interface, class... Parameters>
Result<detail::Output<Parameters...>> Get(std::type_identity_t<Interface*> object,
                                          Method<Interface, Parameters...> method, const auto&... arguments)
{
    Result<detail::Output<Parameters...>> result;
    if constexpr (std::is_arithmetic_v<decltype(result.value)>)
        result.hr = Call(object, method, arguments..., &result.value);
    else
        result.hr = Call(object, method, arguments..., result.value.Put());
    return result;
}

} // namespace com
