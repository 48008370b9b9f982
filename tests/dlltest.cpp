// The DLL as it ships: its file, its class factory, the interfaces of Main, and what it writes into the registry.
#include "com/boundary.h"
#include "com/registrar.h"
#include "tests/support/failures.h"
#include "tests/support/service.h"

namespace test {
namespace {

using testing::UnorderedElementsAre;

// It stays loaded, as it does in a host.
HMODULE Dll()
{
    static HMODULE dll = LoadLibraryW(BinaryPath(L"kestrova.dll").c_str());
    return dll;
}

template <class... Parameters>
HRESULT CallExport(const char* name, Parameters... arguments)
{
    auto* address = reinterpret_cast<void*>(GetProcAddress(Dll(), name));
    return reinterpret_cast<HRESULT(WINAPI*)(Parameters...)>(address)(arguments...);
}

template <class Type>
const Type* InImage(DWORD offset)
{
    return reinterpret_cast<const Type*>(reinterpret_cast<const BYTE*>(Dll()) + offset);
}

template <class Type>
const Type* Directory(int index)
{
    const auto* headers = InImage<IMAGE_NT_HEADERS64>(static_cast<DWORD>(InImage<IMAGE_DOS_HEADER>(0)->e_lfanew));
    return InImage<Type>(headers->OptionalHeader.DataDirectory[index].VirtualAddress);
}

CLSID MainClass()
{
    CLSID id{};
    EXPECT_EQ(CLSIDFromProgID(L"Kestrova.Main", &id), S_OK);
    return id;
}

Ptr<IClassFactory> Factory()
{
    const CLSID id = MainClass();
    Ptr<IClassFactory> factory;
    EXPECT_EQ(CallExport("DllGetClassObject", &id, &IID_IClassFactory, factory.PutVoid()), S_OK);
    return factory;
}

template <class Interface>
Ptr<Interface> NewMain()
{
    Ptr<Interface> main;
    EXPECT_EQ(Factory()->CreateInstance(nullptr, __uuidof(Interface), main.PutVoid()), S_OK);
    return main;
}

std::wstring NameOf(ITypeInfo& type)
{
    Bstr name;
    type.GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr);
    return name.Text();
}

// Only the plain fields of the copy may be used.
TYPEATTR AttributesOf(ITypeInfo& type)
{
    TYPEATTR* borrowed = nullptr;
    com::ThrowIfFailed(type.GetTypeAttr(&borrowed));
    const TYPEATTR copy = *borrowed;
    type.ReleaseTypeAttr(borrowed);
    return copy;
}

TLIBATTR LibraryOf(ITypeInfo& type)
{
    Ptr<ITypeLib> library;
    UINT index = 0;
    com::ThrowIfFailed(type.GetContainingTypeLib(library.Put(), &index));
    TLIBATTR* borrowed = nullptr;
    com::ThrowIfFailed(library->GetLibAttr(&borrowed));
    const TLIBATTR copy = *borrowed;
    library->ReleaseTLibAttr(borrowed);
    return copy;
}

Ptr<ITypeInfo> TypeOf(IDispatch& object)
{
    Ptr<ITypeInfo> type;
    com::ThrowIfFailed(object.GetTypeInfo(0, LOCALE_USER_DEFAULT, type.Put()));
    return type;
}

bool KeyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    return RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS
           && RegCloseKey(key) == ERROR_SUCCESS;
}

std::wstring ValueOf(const std::wstring& path, const wchar_t* name = nullptr)
{
    wchar_t text[1024] = {};
    DWORD size = sizeof text;
    const LSTATUS status = RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size);
    return status == ERROR_SUCCESS ? text : L"(missing)";
}

// A host that frees unused libraries would unload and reload the DLL for each object; the runtime linked into it
// loses a thread-local slot at each unload, and a process has about a thousand. So it stays once loaded.
TEST(Dll, OutlivesAHostThatFreesUnusedLibrariesAfterEachObject)
{
    if (GetModuleHandleW(L"kestrova.dll"))
        GTEST_SKIP() << "The DLL was loaded before, as it is when all tests run in one process";
    for (int cycle = 0; cycle < 2000; ++cycle) {
        {
            const Service service("");
            ASSERT_EQ(service.Run("GetSubFolders", R"(<GetSubFolders FolderOID="99"/>)").hr, E_FAIL) << cycle;
        }
        // So that COM does unload it, as far as it can.
        const auto canUnloadNow = reinterpret_cast<HRESULT(WINAPI*)()>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kestrova.dll"), "DllCanUnloadNow")));
        ASSERT_EQ(canUnloadNow(), S_OK) << cycle;
        CoFreeUnusedLibraries();
        ASSERT_TRUE(GetModuleHandleW(L"kestrova.dll")) << cycle;
    }
}

TEST(Dll, HasExactlyTheFourExports)
{
    const auto* exports = Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
    Strings names;
    for (const DWORD name : std::span(InImage<DWORD>(exports->AddressOfNames), exports->NumberOfNames))
        names.emplace_back(InImage<char>(name));
    EXPECT_THAT(names, UnorderedElementsAre("DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                            "DllUnregisterServer"));
    EXPECT_EQ(exports->NumberOfFunctions, 4U);
}

TEST(Dll, ImportsOnlySystemLibraries)
{
    Strings names;
    for (const auto* entry = Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); entry->Name; ++entry)
        CharLowerA(names.emplace_back(InImage<char>(entry->Name)).data());
    EXPECT_THAT(names, testing::Contains("ole32.dll"));
    EXPECT_THAT(names, testing::IsSubsetOf(
                           {"advapi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "user32.dll"}));
}

TEST(Dll, HoldsItsResources)
{
    EXPECT_TRUE(FindResourceW(Dll(), MAKEINTRESOURCEW(1), L"TYPELIB"));
    EXPECT_TRUE(FindResourceW(Dll(), MAKEINTRESOURCEW(205), L"REGISTRY"));

    const std::wstring path = BinaryPath(L"kestrova.dll");
    std::vector<BYTE> block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
    void* found = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &found, &size));
    EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(found)->dwFileVersionMS, 380U << 16);
}

TEST(Dll, HasOneFactoryThatRefusesWhatItCannotMake)
{
    const auto factory = Factory();
    EXPECT_EQ(Factory().Get(), factory.Get());

    const auto expectRefusal = [&](HRESULT expected, const auto& call) {
        void* result = factory.Get();
        EXPECT_EQ(call(&result), expected);
        EXPECT_EQ(result, nullptr);
    };
    expectRefusal(CLASS_E_CLASSNOTAVAILABLE,
                  [](void** out) { return CallExport("DllGetClassObject", &GUID_NULL, &IID_IClassFactory, out); });
    expectRefusal(CLASS_E_NOAGGREGATION,
                  [&](void** out) { return factory->CreateInstance(factory, IID_IUnknown, out); });
    expectRefusal(E_NOINTERFACE, [&](void** out) { return factory->CreateInstance(nullptr, IID_IStream, out); });
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK) << "A refusal left an object behind";
}

TEST(Dll, StaysLoadedForAnObjectOrAServerLock)
{
    const auto factory = Factory();
    auto main = NewMain<IKMQDataService>();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
    main.Reset();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);

    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

TEST(Dll, MainHasOneIdentityBehindAllItsInterfaces)
{
    const auto main = NewMain<IDispatch>();
    const IID own = AttributesOf(*TypeOf(*main)).guid;
    const auto errors = com::Query<ISupportErrorInfo>(main);
    ASSERT_TRUE(errors);

    for (const IID& id : {own, __uuidof(IKMQDataService), IID_IDispatch, IID_IProvideClassInfo, IID_IProvideClassInfo2,
                          IID_ISupportErrorInfo}) {
        Ptr<IUnknown> face;
        ASSERT_EQ(main->QueryInterface(id, face.PutVoid()), S_OK);
        EXPECT_TRUE(com::IsSameObject(face, main));
        EXPECT_EQ(com::Query<IDispatch>(face).Get(), main.Get());
        EXPECT_EQ(errors->InterfaceSupportsErrorInfo(id),
                  id == own || id == __uuidof(IKMQDataService) ? S_OK : S_FALSE);
    }
}

TEST(Dll, MainDispatchesToAnInterfaceWithoutMembers)
{
    const auto main = NewMain<IDispatch>();
    EXPECT_EQ(NameOf(*TypeOf(*main)), L"IKestrovaMain");

    UINT count = 0;
    EXPECT_EQ(main->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1U);
    EXPECT_EQ(main->GetTypeInfoCount(nullptr), E_POINTER);
    Ptr<ITypeInfo> type;
    EXPECT_EQ(main->GetTypeInfo(1, 0, type.Put()), DISP_E_BADINDEX);
    EXPECT_EQ(main->GetTypeInfo(0, 0, nullptr), E_POINTER);

    const Bstr name(L"Execute");
    BSTR names[] = {name.Get()};
    DISPID member = 0;
    EXPECT_EQ(main->GetIDsOfNames(IID_NULL, names, 1, 0, &member), DISP_E_UNKNOWNNAME);
}

TEST(Dll, TheDataServiceCanBeCalledByName)
{
    const Service service("");
    IKMQDataService& main = service.Session().Main();
    EXPECT_EQ(NameOf(*TypeOf(main)), L"IKMQDataService");

    const Bstr name(L"Uninitialize");
    BSTR names[] = {name.Get()};
    DISPID member = 0;
    DISPPARAMS none{};
    ASSERT_EQ(main.GetIDsOfNames(IID_NULL, names, 1, 0, &member), S_OK);
    EXPECT_EQ(main.Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(service.Run("GetSubFolders").hr, E_UNEXPECTED);
}

TEST(Dll, MainDescribesItsClass)
{
    const auto main = NewMain<IProvideClassInfo2>();
    Ptr<ITypeInfo> type;
    ASSERT_EQ(main->GetClassInfo(type.Put()), S_OK);
    EXPECT_EQ(main->GetClassInfo(nullptr), E_POINTER);
    EXPECT_EQ(NameOf(*type), L"Main");
    EXPECT_EQ(AttributesOf(*type).guid, MainClass());
    EXPECT_EQ(AttributesOf(*type).cImplTypes, 1);
    const TLIBATTR library = LibraryOf(*type);
    EXPECT_EQ(std::tuple(library.wMajorVerNum, library.wMinorVerNum, library.lcid, library.syskind),
              std::tuple(380, 0, 0x409U, SYS_WIN64));

    GUID source = IID_IUnknown;
    EXPECT_EQ(main->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), E_FAIL);
    EXPECT_EQ(source, GUID_NULL);
    EXPECT_EQ(main->GetGUID(2, &source), E_INVALIDARG);
    EXPECT_EQ(main->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, nullptr), E_POINTER);
}

// It takes away the class that every other test creates, so ctest runs it alone.
TEST(Registration, RemovesAndWritesItsKeys)
{
    const std::wstring classId = com::ToString(MainClass());
    const std::wstring libraryId = com::ToString(LibraryOf(*TypeOf(*NewMain<IDispatch>())).guid);
    const std::wstring classKey = L"CLSID\\" + classId;
    const std::wstring libraryKey = L"TypeLib\\" + libraryId + L"\\17c.0\\409\\win64"; // 380 in hexadecimal

    EXPECT_EQ(CallExport("DllUnregisterServer"), S_OK);
    for (const std::wstring& key : {classKey, libraryKey, {L"Kestrova.Main"}, {L"Kestrova.Main.380"}})
        EXPECT_FALSE(KeyExists(key)) << key;
    EXPECT_TRUE(KeyExists(L"CLSID"));

    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
    const std::pair<std::wstring, std::wstring> values[] = {
        {L"Kestrova.Main.380", L"Kestrova Main Class"},
        {L"Kestrova.Main.380\\CLSID", classId},
        {L"Kestrova.Main", L"Kestrova Main Class"},
        {L"Kestrova.Main\\CLSID", classId},
        {L"Kestrova.Main\\CurVer", L"Kestrova.Main.380"},
        {classKey, L"Kestrova Main Class"},
        {classKey + L"\\ProgID", L"Kestrova.Main.380"},
        {classKey + L"\\VersionIndependentProgID", L"Kestrova.Main"},
        {classKey + L"\\InprocServer32", BinaryPath(L"kestrova.dll")},
        {classKey + L"\\TypeLib", libraryId},
        {libraryKey, BinaryPath(L"kestrova.dll")},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(ValueOf(key), value) << key;
    EXPECT_EQ(ValueOf(classKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_TRUE(KeyExists(classKey + L"\\Programmable"));
    EXPECT_TRUE(KeyExists(classKey + L"\\Implemented Categories\\" + com::ToString(CATID_KMQDataService)));
}

TEST(RegistryScript, KeepsReplacementsWholeAndHonoursTheRemovalWords)
{
    const std::wstring path = LR"(C:\Bob's 100% {new} files\a.dll)";
    const com::Replacement replacements[] = {{L"MODULE", path}};
    const com::RegistryScript stale(L"HKCR { Kestrova.ScriptTest { Forced { Stale } Plain { Stale } } }", {});
    const com::RegistryScript script(
        L"HKCR { NoRemove Kestrova.ScriptTest { ForceRemove Forced = s '%MODULE%' Plain { val A = s 'b c' } } }",
        replacements);

    stale.Register();
    script.Register();
    EXPECT_EQ(ValueOf(L"Kestrova.ScriptTest\\Forced"), path);
    EXPECT_EQ(ValueOf(L"Kestrova.ScriptTest\\Plain", L"A"), L"b c");
    EXPECT_FALSE(KeyExists(L"Kestrova.ScriptTest\\Forced\\Stale"));
    EXPECT_TRUE(KeyExists(L"Kestrova.ScriptTest\\Plain\\Stale"));

    script.Unregister();
    EXPECT_FALSE(KeyExists(L"Kestrova.ScriptTest\\Forced"));
    EXPECT_FALSE(KeyExists(L"Kestrova.ScriptTest\\Plain"));
    EXPECT_TRUE(KeyExists(L"Kestrova.ScriptTest"));
    stale.Unregister();
}

TEST(RegistryScript, RefusesAMalformedScript)
{
    // The key without a name would stand for all of HKEY_CLASSES_ROOT.
    for (const wchar_t* script : {L"", L"HKLM { }", L"HKCR { A", L"HKCR { A = s 'open }", L"HKCR { A = d '1' }",
                                  L"HKCR { %Unknown% }", L"HKCR { ForceRemove '' }", L"HKCR { } more"})
        EXPECT_EQ(Thrown([&] { return com::RegistryScript(script, {}); }).hr, E_INVALIDARG) << script;
}

} // namespace
} // namespace test
