#include "com/module.h"

#include "com/boundary.h"
#include "com/bstr.h"
#include "com/modulelock.h"
#include "com/registrar.h"

#include <comcat.h>

namespace com {
namespace {

[[noreturn]] void ThrowLastError()
{
    const DWORD error = GetLastError();
    ThrowIfFailed(HRESULT_FROM_WIN32(error));
    Throw(E_FAIL);
}

std::wstring LoadScript(HINSTANCE instance, WORD id)
{
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(id), L"REGISTRY");
    HGLOBAL data = resource ? LoadResource(instance, resource) : nullptr;
    if (!data)
        ThrowLastError();
    const auto* ascii = static_cast<const char*>(LockResource(data));
    return {ascii, ascii + SizeofResource(instance, resource)};
}

} // namespace

void Module::Attach(HINSTANCE instance, const TypeLibrary& library, std::span<const ObjectMapEntry> objectMap) noexcept
{
    m_instance = instance;
    m_library = &library;
    m_objectMap = objectMap;
}

HRESULT Module::CanUnloadNow() noexcept
{
    return ModuleLock::IsHeld() ? S_FALSE : S_OK;
}

HRESULT Module::GetClassObject(REFCLSID classId, REFIID id, void** result) const noexcept
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    for (const ObjectMapEntry& entry : m_objectMap) {
        if (entry.classId == classId)
            return Boundary([&] { return entry.factory().QueryInterface(id, result); });
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT Module::RegisterServer() const noexcept
{
    return Boundary([&] {
        for (const ObjectMapEntry& entry : m_objectMap) {
            UpdateRegistry(entry, Action::Register);
            UpdateCategory(entry, Action::Register);
        }
        return RegisterTypeLibrary(ModulePath(m_instance));
    });
}

HRESULT Module::UnregisterServer() const noexcept
{
    return Boundary([&] {
        for (const ObjectMapEntry& entry : m_objectMap) {
            UpdateCategory(entry, Action::Unregister);
            UpdateRegistry(entry, Action::Unregister);
        }
        return m_library->Unregister();
    });
}

void Module::UpdateRegistry(const ObjectMapEntry& entry, Action action) const
{
    const Replacement replacements[] = {
        {L"ThreadingModel", entry.threadingModel},
        {L"MajorVersion", std::to_wstring(m_library->majorVersion)},
        {L"MinorVersion", std::to_wstring(m_library->minorVersion)},
        {L"LIBID", ToString(m_library->id)},
        {entry.classIdName, ToString(entry.classId)},
        {L"MODULE", ModulePath(m_instance)},
    };
    const RegistryScript script(LoadScript(m_instance, entry.scriptId), replacements);
    if (action == Action::Register)
        script.Register();
    else
        script.Unregister();
}

void Module::UpdateCategory(const ObjectMapEntry& entry, Action action)
{
    Ptr<ICatRegister> categories;
    ThrowIfFailed(CreateInstance(CLSID_StdComponentCategoriesMgr, CLSCTX_INPROC_SERVER, categories));
    CATID category = entry.implementedCategory;
    ThrowIfFailed(action == Action::Register ? categories->RegisterClassImplCategories(entry.classId, 1, &category)
                                             : categories->UnRegisterClassImplCategories(entry.classId, 1, &category));
}

std::wstring ModulePath(HINSTANCE instance)
{
    constexpr DWORD longestPath = 32768;
    std::wstring path(longestPath, L'\0');
    path.resize(GetModuleFileNameW(instance, path.data(), longestPath));
    if (path.empty())
        ThrowLastError();
    return path;
}

} // namespace com
