// IUnknown, written once. A COM class derives from its interfaces, lists them, and is made with Make:
//
//     class Handler : public ISAXContentHandler, public ISAXErrorHandler {
//     public:
//         using Interfaces = com::InterfaceList<ISAXContentHandler, ISAXErrorHandler>;
//
// Its references are counted without interlocking, unless it declares an atomic ReferenceCount type.
#pragma once

#include "com/ptr.h"

namespace com {

// The first interface is the object's identity. It also answers for IDispatch, if it derives from that.
template <class First, class... Others>
struct InterfaceList {
    static void* Find(auto* object, REFIID id) noexcept
    {
        constexpr bool isDual = std::derived_from<First, IDispatch>;
        if (id == __uuidof(First) || id == IID_IUnknown || (isDual && id == IID_IDispatch))
            return static_cast<First*>(object);

        void* found = nullptr;
        ((found = id == __uuidof(Others) ? static_cast<Others*>(object) : found), ...);
        return found;
    }
};

namespace detail {

template <class Class>
struct Counter {
    using Type = ULONG;
};

template <class Class>
requires requires
{
    typename Class::ReferenceCount;
}
struct Counter<Class> {
    using Type = typename Class::ReferenceCount;
};

} // namespace detail

template <class Class>
class Object final : public Class {
public:
    using Class::Class;

    STDMETHODIMP QueryInterface(REFIID id, void** result) noexcept override
    {
        if (!result)
            return E_POINTER;
        *result = Class::Interfaces::Find(this, id);
        if (!*result)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++m_references; }

    // Never inlined: the compiler cannot follow the count, and would take a later use for a use after free.
    [[gnu::noinline]] STDMETHODIMP_(ULONG) Release() noexcept override
    {
        const ULONG remaining = --m_references;
        if (remaining == 0)
            delete this;
        return remaining;
    }

private:
    typename detail::Counter<Class>::Type m_references = 0;
};

// Throws what the allocation or the constructor throws.
template <class Class, class... Arguments>
Ptr<Object<Class>> Make(Arguments&&... arguments)
{
    return new Object<Class>(std::forward<Arguments>(arguments)...);
}

} // namespace com
