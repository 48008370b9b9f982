#pragma once

#include "com/platform.h"

#include <concepts>
#include <utility>

namespace com {

// Owns one reference to a COM object. A raw interface pointer is always a borrowed one, and may be null.
template <class Interface>
class Ptr {
public:
    Ptr() noexcept = default;

    Ptr(Interface* object) noexcept : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }

    template <std::derived_from<Interface> Derived>
    Ptr(const Ptr<Derived>& other) noexcept : Ptr(other.Get())
    {
    }

    Ptr(const Ptr& other) noexcept : Ptr(other.m_object) {}
    Ptr(Ptr&& other) noexcept : m_object(other.Detach()) {}
    ~Ptr() { Reset(); }

    Ptr& operator=(Ptr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    Interface* Get() const noexcept { return m_object; }
    operator Interface*() const noexcept { return m_object; }
    Interface* operator->() const noexcept { return m_object; }

    // For an out parameter: gives up the object held, and takes over the reference that the callee stores.
    Interface** Put() noexcept
    {
        Reset();
        return &m_object;
    }

    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    // Hands the reference over to the caller.
    [[nodiscard]] Interface* Detach() noexcept { return std::exchange(m_object, nullptr); }

    void Reset() noexcept
    {
        if (Interface* object = Detach())
            object->Release();
    }

private:
    Interface* m_object = nullptr;
};

template <class Interface>
HRESULT QueryInto(IUnknown* object, Ptr<Interface>& result) noexcept
{
    return object ? object->QueryInterface(__uuidof(Interface), result.PutVoid()) : E_POINTER;
}

// Empty when there is no object, or when it lacks the interface.
template <class Interface>
Ptr<Interface> Query(IUnknown* object) noexcept
{
    Ptr<Interface> result;
    QueryInto(object, result);
    return result;
}

// Compares COM identities. Two null pointers are the same.
inline bool IsSameObject(IUnknown* left, IUnknown* right) noexcept
{
    return Query<IUnknown>(left).Get() == Query<IUnknown>(right).Get();
}

template <class Interface>
HRESULT CreateInstance(REFCLSID classId, DWORD context, Ptr<Interface>& result) noexcept
{
    return CoCreateInstance(classId, nullptr, context, __uuidof(Interface), result.PutVoid());
}

} // namespace com
