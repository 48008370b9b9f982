#pragma once

#include "com/ptr.h"

#include <atomic>
#include <string>

namespace com {

struct TypeLibrary {
    const GUID& id;
    WORD majorVersion;
    WORD minorVersion;
    LCID locale;

    // From the registry: in the locale asked for, else in the library's own.
    HRESULT Load(LCID preferredLocale, Ptr<ITypeLib>& library) const noexcept;

    HRESULT Unregister() const noexcept;
};

// Registers the type library in the resources of a DLL or program.
HRESULT RegisterTypeLibrary(const std::wstring& path) noexcept;

// The description of one type, loaded on first use and then kept. Any thread may ask.
class TypeInfoCache {
public:
    constexpr TypeInfoCache(const TypeLibrary& library, REFGUID type) noexcept : m_library(library), m_type(type) {}
    ~TypeInfoCache();

    // The caller owns the reference.
    HRESULT Get(LCID locale, ITypeInfo** result) noexcept;

private:
    HRESULT Load(LCID locale) noexcept;

    const TypeLibrary& m_library;
    const GUID& m_type;
    std::atomic<ITypeInfo*> m_typeInfo = nullptr;
};

} // namespace com
