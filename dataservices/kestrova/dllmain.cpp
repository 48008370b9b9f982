#include "com/classfactory.h"
#include "com/module.h"
#include "dataservices/kestrova/main.h"
#include "dataservices/kestrova/resource.h"

namespace {

class CCustomModule : public com::Module {};

constinit CCustomModule theModule;

constexpr com::ObjectMapEntry objectMap[] = {
    {CLSID_Main, &com::ClassFactory<Main>::Instance, IDR_MAIN, L"CLSID_Main", L"Apartment", CATID_KMQDataService},
};

// The C++ runtime that is linked in loses a thread-local slot each time the DLL is unloaded, and a process has
// about a thousand; a host that frees unused libraries would unload it after every object. So once loaded, the
// DLL stays until the process ends. Should pinning fail, it is merely unloaded as before.
void StayLoaded(HINSTANCE instance) noexcept
{
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<const wchar_t*>(instance), &pinned);
}

} // namespace

// There is nothing to do on detach: the class factory, like all that the DLL keeps, has an owner that lets go then.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        StayLoaded(instance);
        theModule.Attach(instance, kestrovaLibrary, objectMap);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllCanUnloadNow()
{
    return CCustomModule::CanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    return theModule.GetClassObject(rclsid, riid, ppv);
}

STDAPI DllRegisterServer()
{
    return theModule.RegisterServer();
}

STDAPI DllUnregisterServer()
{
    return theModule.UnregisterServer();
}
