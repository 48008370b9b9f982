#include "tests/robustness/moduleheap.h"

#include "com/platform.h"
#include "tests/support/workspaces.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace test::moduleheap {
namespace {

struct Fault {
    size_t first = SIZE_MAX;
    size_t last = SIZE_MAX;
    size_t seen = 0;
};

Fault fault;
ptrdiff_t blocks = 0;

bool Refuses() noexcept
{
    ++fault.seen;
    return fault.first <= fault.seen && fault.seen <= fault.last;
}

void* Counted(void* block) noexcept
{
    blocks += block ? 1 : 0;
    return block;
}

void* Malloc(size_t size) noexcept
{
    return Refuses() ? nullptr : Counted(std::malloc(size));
}

void* Calloc(size_t count, size_t size) noexcept
{
    return Refuses() ? nullptr : Counted(std::calloc(count, size));
}

void* Realloc(void* block, size_t size) noexcept
{
    if (!block)
        return Malloc(size);
    return Refuses() ? nullptr : std::realloc(block, size);
}

void Free(void* block) noexcept
{
    blocks -= block ? 1 : 0;
    std::free(block);
}

BSTR WINAPI AllocStringLen(const wchar_t* text, UINT length) noexcept
{
    return Refuses() ? nullptr : SysAllocStringLen(text, length);
}

HRESULT WINAPI CopyVariant(VARIANT* target, VARIANT* source) noexcept
{
    return source->vt == VT_BSTR && Refuses() ? E_OUTOFMEMORY : VariantCopy(target, source);
}

HRESULT WINAPI ChangeType(VARIANT* target, VARIANT* source, USHORT flags, VARTYPE type) noexcept
{
    return type == VT_BSTR && Refuses() ? E_OUTOFMEMORY : VariantChangeType(target, source, flags, type);
}

HRESULT WINAPI CreateError(ICreateErrorInfo** error) noexcept
{
    return Refuses() ? E_OUTOFMEMORY : CreateErrorInfo(error);
}

void* ReplacementFor(std::string_view name)
{
    static const std::map<std::string_view, void*> replacements = {
        {"malloc", reinterpret_cast<void*>(Malloc)},
        {"calloc", reinterpret_cast<void*>(Calloc)},
        {"realloc", reinterpret_cast<void*>(Realloc)},
        {"free", reinterpret_cast<void*>(Free)},
        {"SysAllocStringLen", reinterpret_cast<void*>(AllocStringLen)},
        {"VariantCopy", reinterpret_cast<void*>(CopyVariant)},
        {"VariantChangeType", reinterpret_cast<void*>(ChangeType)},
        {"CreateErrorInfo", reinterpret_cast<void*>(CreateError)},
    };
    const auto found = replacements.find(name);
    return found == replacements.end() ? nullptr : found->second;
}

template <class Type>
Type* At(HMODULE module, ULONGLONG offset) noexcept
{
    return reinterpret_cast<Type*>(reinterpret_cast<char*>(module) + offset);
}

void Overwrite(void** slot, void* function)
{
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
        throw std::runtime_error("Cannot write to the module's import table");
    *slot = function;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

void Redirect(HMODULE module, const IMAGE_IMPORT_DESCRIPTOR& library)
{
    auto* slot = At<void*>(module, library.FirstThunk);
    for (auto* entry = At<ULONGLONG>(module, library.OriginalFirstThunk); *entry != 0; ++entry, ++slot) {
        if (IMAGE_SNAP_BY_ORDINAL(*entry))
            continue;
        if (void* replacement = ReplacementFor(At<char>(module, *entry + offsetof(IMAGE_IMPORT_BY_NAME, Name))))
            Overwrite(slot, replacement);
    }
}

HMODULE LoadRedirected()
{
    const HMODULE module = LoadLibraryW(BinaryPath(L"kestrova.dll").c_str());
    if (!module)
        throw std::runtime_error("Cannot load kestrova.dll");

    const auto* headers = At<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew));
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* library = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports); library->Name != 0; ++library)
        Redirect(module, *library);
    return module;
}

} // namespace

void Watch()
{
    [[maybe_unused]] static const HMODULE module = LoadRedirected();
}

ptrdiff_t Blocks() noexcept
{
    return blocks;
}

void Fail(size_t first, size_t last) noexcept
{
    fault = {first, last};
}

bool HasFired() noexcept
{
    return fault.seen >= fault.first;
}

void Reset() noexcept
{
    fault = {};
}

} // namespace test::moduleheap
