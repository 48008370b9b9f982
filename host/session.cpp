#include "host/session.h"

#include "com/errorinfo.h"
#include "host/writer.h"

namespace host {
namespace {

[[noreturn]] void Refuse(HRESULT hr, const std::wstring& problem)
{
    throw Failure(hr, problem + L" (" + ToWide(FormatResult(hr)) + L')');
}

HRESULT EnsureTypeLibrary(const std::wstring& program) noexcept
{
    com::Ptr<ITypeLib> library;
    return SUCCEEDED(quennetLibrary.Load(quennetLibrary.locale, library)) ? S_OK : com::RegisterTypeLibrary(program);
}

} // namespace

Apartment::Apartment(const std::wstring& programWithTypeLibrary)
{
    if (const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); FAILED(hr))
        Refuse(hr, L"Cannot start COM");
    if (const HRESULT hr = EnsureTypeLibrary(programWithTypeLibrary); FAILED(hr)) {
        CoUninitialize();
        Refuse(hr, L"Cannot register the host's type library");
    }
}

Session::Session(SitePtr site) : m_site(std::move(site))
{
    CLSID classId{};
    HRESULT hr = CLSIDFromProgID(L"Kestrova.Main", &classId);
    if (SUCCEEDED(hr))
        hr = com::CreateInstance(classId, CLSCTX_INPROC_SERVER, m_main);
    if (FAILED(hr))
        Refuse(hr, L"Cannot create Kestrova.Main; is kestrova.dll registered?");
}

HRESULT Session::Register() const
{
    return m_main->Register(MakePrivilegeRegistry());
}

HRESULT Session::Initialize() const
{
    return m_main->Initialize(MakeHostContext(m_site));
}

HRESULT Session::Uninitialize() const
{
    return m_main->Uninitialize();
}

Answer Session::Execute(const com::Bstr& name, const com::Bstr& request) const
{
    const auto output = std::make_shared<std::wstring>();
    const com::Ptr<KMQRequestContext> context = MakeRequestContext(output);

    const auto start = std::chrono::steady_clock::now();
    const HRESULT hr = m_main->Execute(name.Get(), request.Get(), context);
    const auto duration = std::chrono::steady_clock::now() - start;

    const com::ErrorFields error = com::FieldsOf(com::TakeErrorInfo());
    return {hr, ToUtf8(*output), ToUtf8(error.description.View()), ToUtf8(error.source.View()),
            std::chrono::duration_cast<std::chrono::microseconds>(duration)};
}

} // namespace host
