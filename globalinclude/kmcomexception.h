#pragma once

#include "com/call.h"
#include "globalinclude/comtypes.h"
#include "globalinclude/kmcetracer.h"

#include <string_view>

class _com_error; // NOLINT(bugprone-reserved-identifier): the platform's own name

// The object that a checked call goes to, and the place of that call.
template <class Interface>
struct Callee {
    Callee(Interface* callee, SourceLocation place = Here()) noexcept : object(callee), site(place) {}

    template <class Derived>
    Callee(const Ptr<Derived>& callee, SourceLocation place = Here()) noexcept : object(callee), site(place)
    {
    }

    Interface* object;
    SourceLocation site;
};

// The status of one operation: its HRESULT, and the error object that holds its KMError text. It is also the
// exception. What is thrown is always a copy of a holder, which knows its own by their common error object.
//
// Between operations a failure travels as an HRESULT and the thread's error object. Messages are plain text,
// never formats; a layer without one repeats the description below it.
class KMComException {
public:
    // An anonymous holder passes failures on without a layer of its own.
    KMComException() noexcept = default;

    // The source names the operation, and the activity what it is doing. Both must outlive the holder.
    explicit KMComException(const wchar_t* source, TraceLevel traceLevel = TraceLevelService,
                            const wchar_t* activity = nullptr) noexcept;

    HRESULT Code() const noexcept { return m_hr; }
    bool Failed() const noexcept { return FAILED(m_hr); }
    IErrorInfo* ErrorInfo() const noexcept { return m_errorInfo; }

    // Writes the Enter record, and a Note with the activity. An anonymous holder writes neither.
    void TraceEntry() const noexcept;

    // Takes the result of a call and, with a failure, the thread's error object.
    KMComException& SetHResult(HRESULT hr) noexcept;

    // The last step of an operation: gives the error object to the thread.
    HRESULT GetResult() const noexcept;

    // ---- Checked calls. A failure is thrown with this holder's layer; no object is an E_POINTER.

    void Check(HRESULT hr, std::wstring_view message = {}, SourceLocation site = Here())
    {
        if (FAILED(hr))
            SetHResult(hr).Raise(site, hr, message);
    }

    template <class Pointer>
    Pointer Require(Pointer object, SourceLocation site = Here())
    {
        if (!object)
            Raise(site, E_POINTER, {});
        return object;
    }

    template <class Interface, class... Parameters>
    void Call(std::type_identity_t<Callee<Interface>> callee, com::Method<Interface, Parameters...> method,
              const auto&... arguments)
    {
        Check(com::Call(Require(callee.object, callee.site), method, arguments...), {}, callee.site);
    }

    // Returns the method's last parameter, in its owner.
    template <class Interface, class... Parameters>
    auto Get(std::type_identity_t<Callee<Interface>> callee, com::Method<Interface, Parameters...> method,
             const auto&... arguments)
    {
        auto result = com::Get(Require(callee.object, callee.site), method, arguments...);
        Check(result.hr, {}, callee.site);
        return std::move(result.value);
    }

    // Like Require, but the error names the source and drops whatever text came before it.
    void CheckPointer(const void* pointer, std::wstring_view message = {});

    // ---- Layers. An HRESULT that is no failure stands for the holder's own.

    void AddLayer(SourceLocation site, HRESULT hr, std::wstring_view message = {});
    void SetError(HRESULT hr, std::wstring_view message);

    [[noreturn]] void ThrowAt(SourceLocation site, HRESULT hr, std::wstring_view message = {});
    [[noreturn]] void ThrowAt(SourceLocation site, std::wstring_view message = {});
    [[noreturn]] void Throw(HRESULT hr, std::wstring_view message = {});
    [[noreturn]] void Throw(std::wstring_view message = {});

    // Gives a failure to the thread, as KMError text if it is not that yet.
    HRESULT Report();

    // ---- The bodies of the catch clauses.

    void AdoptException(SourceLocation site, KMComException& caught);
    void AdoptComError(SourceLocation site, const _com_error& caught);
    [[noreturn]] static void TraceUnhandledAndRethrow(SourceLocation site);

    // Where no exception may leave: takes whatever is being handled as E_OUTOFMEMORY or E_UNEXPECTED.
    void AdoptUnhandled() noexcept;

private:
    bool IsAnonymous() const noexcept { return !m_source && !m_activity; }
    [[noreturn]] void Raise(SourceLocation site, HRESULT hr, std::wstring_view message);

    Bstr TakeCurrentText();
    std::wstring DefaultMessage(HRESULT hr) const;
    Bstr MakeErrorXml();
    void PublishErrorInfo(Bstr text, Bstr source = {});

    HRESULT m_hr = S_OK;
    Ptr<IErrorInfo> m_errorInfo;
    TraceLevel m_traceLevel = TraceLevelInternal;
    const wchar_t* m_source = nullptr;
    const wchar_t* m_activity = nullptr;
};

// Throws a failure with a layer that is raised at this place, from code that keeps no holder.
void ThrowAtIfFailed(HRESULT hr, std::wstring_view message = {}, SourceLocation site = Here());

// ---- Calls whose failure does not matter. Its error object is dropped, so that no later failure quotes it.

void IgnoreResult(HRESULT hr) noexcept;

template <class Interface, class... Parameters>
void TryCall(std::type_identity_t<Interface*> object, com::Method<Interface, Parameters...> method,
             const auto&... arguments)
{
    IgnoreResult(com::Call(object, method, arguments...));
}

// No object and a failure both give the empty value.
template <class Interface, class... Parameters>
auto TryGet(std::type_identity_t<Interface*> object, com::Method<Interface, Parameters...> method,
            const auto&... arguments)
{
    auto result = com::Get(object, method, arguments...);
    IgnoreResult(result.hr);
    return SUCCEEDED(result.hr) ? std::move(result.value) : decltype(result.value){};
}
