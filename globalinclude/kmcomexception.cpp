#include "globalinclude/kmcomexception.h"

#include "com/boundary.h"
#include "com/errorinfo.h"
#include "globalinclude/kmerrortext.h"
#include "globalinclude/text.h"

#include <comdef.h>

namespace {

std::wstring_view OrEmpty(const wchar_t* text) noexcept
{
    return text ? text : L"";
}

} // namespace

KMComException::KMComException(const wchar_t* source, TraceLevel traceLevel, const wchar_t* activity) noexcept
    : m_traceLevel(traceLevel), m_source(source), m_activity(activity)
{
}

void KMComException::TraceEntry() const noexcept
{
    if (m_source)
        KMCETracer::Instance().Write(m_traceLevel, TraceKind::Enter, m_source);
    if (m_activity)
        KMCETracer::Instance().Write(m_traceLevel, TraceKind::Note, m_activity);
}

KMComException& KMComException::SetHResult(HRESULT hr) noexcept
{
    m_hr = hr;
    m_errorInfo = Failed() ? com::TakeErrorInfo() : nullptr;
    return *this;
}

HRESULT KMComException::GetResult() const noexcept
{
    if (m_errorInfo)
        SetErrorInfo(0, m_errorInfo);
    return m_hr;
}

void KMComException::CheckPointer(const void* pointer, std::wstring_view message)
{
    if (pointer)
        return;

    com::ClearErrorInfo();
    SetHResult(E_POINTER);
    std::wstring description(message);
    if (description.empty())
        description = m_source ? Format(L"Invalid pointer passed to method %ls", m_source) : DefaultMessage(m_hr);

    FixedWStringBuffer<2056> text;
    AppendErrorElement(text, {description, OrEmpty(m_source), OrEmpty(m_activity), m_hr});
    TraceErrorText(text);
    PublishErrorInfo(text.View());
    throw *this;
}

void KMComException::AddLayer(SourceLocation site, HRESULT hr, std::wstring_view message)
{
    const HRESULT layerResult = FAILED(hr) ? hr : m_hr;
    if (SUCCEEDED(layerResult))
        return;

    const Bstr current = TakeCurrentText();
    KMCETracer::WriteAt(site, L"!!!! KMComException Error !!!!");

    std::wstring description(message.empty() ? GetErrorDesc(current.View()) : message);
    if (description.empty())
        description = DefaultMessage(layerResult);

    FixedWStringBuffer<5102> text;
    AppendErrorElement(text, {.description = description, .activity = OrEmpty(m_activity), .hr = layerResult});
    TraceErrorText(text);
    if (!current.IsEmpty()) {
        text.Append(errorElementSeparator);
        text.Append(current.View());
    }
    PublishErrorInfo(text.View());
    m_hr = layerResult;
}

void KMComException::SetError(HRESULT hr, std::wstring_view message)
{
    AddLayer({}, hr, message);
    m_hr = hr;
}

void KMComException::ThrowAt(SourceLocation site, HRESULT hr, std::wstring_view message)
{
    AddLayer(site, hr, message);
    throw *this;
}

void KMComException::ThrowAt(SourceLocation site, std::wstring_view message)
{
    ThrowAt(site, m_hr, message);
}

void KMComException::Throw(HRESULT hr, std::wstring_view message)
{
    ThrowAt({}, hr, message);
}

void KMComException::Throw(std::wstring_view message)
{
    if (!message.empty() || !IsAnonymous())
        Throw(m_hr, message);
    Report();
    throw *this;
}

void KMComException::Raise(SourceLocation site, HRESULT hr, std::wstring_view message)
{
    if (!IsAnonymous())
        ThrowAt(site, hr, message);
    if (hr != m_hr)
        Throw(hr, message);
    Throw(message);
}

HRESULT KMComException::Report()
{
    if (Failed() && !IsKMErrorText(com::DescriptionOf(m_errorInfo).View()))
        MakeErrorXml();
    return GetResult();
}

void KMComException::AdoptException(SourceLocation site, KMComException& caught)
{
    if (m_errorInfo && m_errorInfo.Get() == caught.m_errorInfo.Get())
        return KMCETracer::WriteAt(site, L"~~~~ Caught KMComException ~~~~");

    m_errorInfo = std::move(caught.m_errorInfo);
    m_hr = std::exchange(caught.m_hr, S_OK);
    if (!IsAnonymous())
        AddLayer({}, m_hr);
}

void KMComException::AdoptComError(SourceLocation site, const _com_error& caught)
{
    // The exception hands out its error object with a reference for the caller.
    Ptr<IErrorInfo> error;
    *error.Put() = caught.ErrorInfo();
    if (error)
        SetErrorInfo(0, error);

    KMComException fresh;
    fresh.AddLayer(site, caught.Error());
    fresh.m_hr = caught.Error();
    AdoptException(site, fresh);
}

void KMComException::TraceUnhandledAndRethrow(SourceLocation site)
{
    KMCETracer::WriteAt(site, L"!!!! Unhandled Exception !!!!");
    throw;
}

void KMComException::AdoptUnhandled() noexcept
{
    com::ClearErrorInfo();
    SetHResult(com::ResultFromCaughtException());

    // When even the text cannot be built, the HRESULT goes without one.
    com::Boundary([this] { return Report(); });
}

// The text that a new layer goes in front of, as KMError text unless it is short.
Bstr KMComException::TakeCurrentText()
{
    Bstr text = com::DescriptionOf(m_errorInfo ? m_errorInfo : com::TakeErrorInfo());
    if (text.IsEmpty() && Failed())
        text = GetSystemErrorText(m_hr);
    if (IsShortText(text.View()) || IsKMErrorText(text.View()))
        return text;
    return MakeErrorXml();
}

std::wstring KMComException::DefaultMessage(HRESULT hr) const
{
    std::wstring text = GetSystemErrorText(hr);
    if (m_activity)
        text = Format(L"Error while %ls (%ls)", m_activity, text.c_str());
    return text;
}

// Turns a plain error object, or the lack of one, into KMError text. Returns the text that it published.
Bstr KMComException::MakeErrorXml()
{
    if (!Failed())
        return {};

    Bstr source = com::SourceOf(m_errorInfo);
    WStringBuffer text;
    AppendErrorRecords(text, m_errorInfo);
    if (text.View().empty()) {
        Bstr description = com::DescriptionOf(m_errorInfo);
        if (IsKMErrorText(description.View()))
            return {};
        if (description.IsEmpty())
            description = GetSystemErrorText(m_hr);
        AppendErrorElement(text, {.description = description.View(), .source = source.View(), .hr = m_hr});
    }
    TraceErrorText(text);
    PublishErrorInfo(text.View(), std::move(source));
    return text.View();
}

void KMComException::PublishErrorInfo(Bstr text, Bstr source)
{
    if (source.IsEmpty())
        source = m_source ? Bstr(m_source) : com::SourceOf(m_errorInfo);

    if (Ptr<IErrorInfo> error = com::MakeErrorInfo({.description = std::move(text), .source = std::move(source)})) {
        m_errorInfo = std::move(error);
        SetErrorInfo(0, m_errorInfo);
    }
}

void ThrowAtIfFailed(HRESULT hr, std::wstring_view message, SourceLocation site)
{
    if (FAILED(hr))
        KMComException().SetHResult(hr).ThrowAt(site, message);
}

void IgnoreResult(HRESULT hr) noexcept
{
    if (FAILED(hr))
        com::ClearErrorInfo();
}
