#pragma once

#include "com/typelibrary.h"

#include <span>
#include <string>

namespace com {

// A class that the DLL lets clients create.
struct ObjectMapEntry {
    const CLSID& classId;
    IClassFactory& (*factory)();

    // A resource of type "REGISTRY". It may use %MODULE%, %LIBID%, %MajorVersion%, %MinorVersion%,
    // %ThreadingModel% and, for the class identifier, the name given here.
    WORD scriptId;
    const wchar_t* classIdName;
    const wchar_t* threadingModel;

    const GUID& implementedCategory;
};

// What stands behind the entry point and the four exports of an in-process server.
class Module {
public:
    void Attach(HINSTANCE instance, const TypeLibrary& library, std::span<const ObjectMapEntry> objectMap) noexcept;

    static HRESULT CanUnloadNow() noexcept;
    HRESULT GetClassObject(REFCLSID classId, REFIID id, void** result) const noexcept;

    // Both stop at the first failure, and leave what they have done until then.
    HRESULT RegisterServer() const noexcept;
    HRESULT UnregisterServer() const noexcept;

private:
    enum class Action { Register, Unregister };

    void UpdateRegistry(const ObjectMapEntry& entry, Action action) const;
    static void UpdateCategory(const ObjectMapEntry& entry, Action action);

    HINSTANCE m_instance = nullptr;
    const TypeLibrary* m_library = nullptr;
    std::span<const ObjectMapEntry> m_objectMap;
};

// The full path of a loaded DLL, or of the program for null. Throws _com_error.
std::wstring ModulePath(HINSTANCE instance);

} // namespace com
