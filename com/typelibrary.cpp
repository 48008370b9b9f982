#include "com/typelibrary.h"

#include "com/boundary.h"
#include "com/bstr.h"

namespace com {

HRESULT TypeLibrary::Load(LCID preferredLocale, Ptr<ITypeLib>& library) const noexcept
{
    const HRESULT hr = LoadRegTypeLib(id, majorVersion, minorVersion, preferredLocale, library.Put());
    return SUCCEEDED(hr) ? hr : LoadRegTypeLib(id, majorVersion, minorVersion, locale, library.Put());
}

HRESULT TypeLibrary::Unregister() const noexcept
{
    return UnRegisterTypeLib(id, majorVersion, minorVersion, locale, SYS_WIN64);
}

HRESULT RegisterTypeLibrary(const std::wstring& path) noexcept
{
    return Boundary([&] {
        Ptr<ITypeLib> library;
        const HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put());
        return FAILED(hr) ? hr : RegisterTypeLib(library, Bstr(path).Get(), nullptr);
    });
}

TypeInfoCache::~TypeInfoCache()
{
    if (ITypeInfo* typeInfo = m_typeInfo)
        typeInfo->Release();
}

HRESULT TypeInfoCache::Get(LCID locale, ITypeInfo** result) noexcept
{
    if (!result)
        return E_POINTER;
    const HRESULT hr = m_typeInfo ? S_OK : Load(locale);
    *result = Ptr(m_typeInfo.load()).Detach();
    return hr;
}

HRESULT TypeInfoCache::Load(LCID locale) noexcept
{
    Ptr<ITypeLib> library;
    if (const HRESULT hr = m_library.Load(locale, library); FAILED(hr))
        return hr;

    Ptr<ITypeInfo> loaded;
    if (const HRESULT hr = library->GetTypeInfoOfGuid(m_type, loaded.Put()); FAILED(hr))
        return hr;

    // Of two threads that load at once, the first hands its reference to the cache.
    ITypeInfo* none = nullptr;
    if (m_typeInfo.compare_exchange_strong(none, loaded))
        static_cast<void>(loaded.Detach());
    return S_OK;
}

} // namespace com
