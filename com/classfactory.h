#pragma once

#include "com/boundary.h"
#include "com/modulelock.h"
#include "com/object.h"

#include <atomic>

namespace com {

// Makes objects of a class that cannot be aggregated. One factory serves every apartment.
template <class Class>
class ClassFactory : public IClassFactory {
public:
    using Interfaces = InterfaceList<IClassFactory>;
    using ReferenceCount = std::atomic<ULONG>;

    // Made on first use, by one thread only, and released when the DLL is unloaded.
    static IClassFactory& Instance()
    {
        static const auto factory = Make<ClassFactory>();
        return *factory;
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** result) noexcept override
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return Boundary([&] { return Make<Class>()->QueryInterface(id, result); });
    }

    STDMETHODIMP LockServer(BOOL lock) noexcept override
    {
        if (lock)
            ModuleLock::Lock();
        else
            ModuleLock::Unlock();
        return S_OK;
    }
};

} // namespace com
