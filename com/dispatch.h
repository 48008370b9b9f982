#pragma once

#include "com/typelibrary.h"

namespace com {

// The IDispatch half of a dual interface, driven by its description in a registered type library.
template <class Interface, const TypeLibrary& library>
class Dispatch : public Interface {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** result) noexcept override
    {
        if (result)
            *result = nullptr;
        return index == 0 ? Description().Get(locale, result) : DISP_E_BADINDEX;
    }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) noexcept override
    {
        Ptr<ITypeInfo> typeInfo;
        const HRESULT hr = Description().Get(locale, typeInfo.Put());
        return FAILED(hr) ? hr : typeInfo->GetIDsOfNames(names, count, ids);
    }

    STDMETHODIMP Invoke(DISPID member, REFIID, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* badArgument) noexcept override
    {
        Ptr<ITypeInfo> typeInfo;
        if (const HRESULT hr = Description().Get(locale, typeInfo.Put()); FAILED(hr))
            return hr;
        Interface* self = this;
        return typeInfo->Invoke(self, member, flags, parameters, result, exception, badArgument);
    }

private:
    static TypeInfoCache& Description() noexcept
    {
        static TypeInfoCache cache(library, __uuidof(Interface));
        return cache;
    }
};

// IProvideClassInfo2 for a coclass that has no source interface.
template <const CLSID& classId, const TypeLibrary& library>
class ProvideClassInfo : public IProvideClassInfo2 {
public:
    STDMETHODIMP GetClassInfo(ITypeInfo** result) noexcept override
    {
        static TypeInfoCache cache(library, classId);
        return cache.Get(LANG_NEUTRAL, result);
    }

    STDMETHODIMP GetGUID(DWORD kind, GUID* result) noexcept override
    {
        if (!result)
            return E_POINTER;
        *result = GUID_NULL;
        return kind == GUIDKIND_DEFAULT_SOURCE_DISP_IID ? E_FAIL : E_INVALIDARG;
    }
};

// Declares that the methods of these interfaces describe their failures in the thread's error object.
template <class... Interfaces>
class SupportErrorInfo : public ISupportErrorInfo {
public:
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID id) noexcept override
    {
        return ((id == __uuidof(Interfaces)) || ...) ? S_OK : S_FALSE;
    }
};

} // namespace com
