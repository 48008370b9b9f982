#include "globalinclude/kmerrortext.h"

#include "com/errorinfo.h"
#include "com/errorrecords.h"
#include "globalinclude/kmcetracer.h"
#include "globalinclude/text.h"

#include <algorithm>

namespace {

constexpr std::wstring_view elementName = L"<KMError";
constexpr std::wstring_view elementStart = L"<KMError ";
constexpr std::wstring_view elementEnd = L"/>";

constexpr std::pair<HRESULT, std::wstring_view> resultNames[] = {
    {E_NOTIMPL, L"E_NOTIMPL"},         {E_NOINTERFACE, L"E_NOINTERFACE"},
    {E_POINTER, L"E_POINTER"},         {E_FAIL, L"E_FAIL"},
    {E_UNEXPECTED, L"E_UNEXPECTED"},   {E_ACCESSDENIED, L"E_ACCESSDENIED"},
    {E_OUTOFMEMORY, L"E_OUTOFMEMORY"}, {E_INVALIDARG, L"E_INVALIDARG"},
};

void AppendAttribute(WStringBuffer& text, std::wstring_view name, std::wstring_view value)
{
    if (value.empty())
        return;
    text.Append(name);
    text.Append(L"=\"");
    std::ranges::replace(text.Append(value), L'"', L'\'');
    text.Append(L"\" ");
}

void AppendNumericHR(WStringBuffer& text, HRESULT hr)
{
    AppendAttribute(text, L"HR", Format(L"0x%lx", hr));
}

void AppendStartAndTexts(WStringBuffer& text, const ErrorElement& element)
{
    text.Append(elementStart);
    AppendAttribute(text, L"Desc", element.description);
    AppendAttribute(text, L"Src", element.source);
    AppendAttribute(text, L"Activity", element.activity);
}

void AppendErrorRecord(WStringBuffer& text, IErrorRecords& records, ULONG index)
{
    ERRORINFO basics{};
    records.GetBasicErrorInfo(index, &basics);
    Ptr<IErrorInfo> error;
    records.GetErrorInfo(index, GetSystemDefaultLCID(), error.Put());

    Bstr source = com::SourceOf(error);
    if (source.IsEmpty())
        source = L"OLEDB Interface::" + com::ToString(basics.iid);

    FixedWStringBuffer<1024> element;
    AppendStartAndTexts(element, {.description = com::DescriptionOf(error).View(), .source = source.View()});
    AppendNumericHR(element, basics.hrError);
    element.Append(elementEnd);
    TraceErrorText(element);
    text.Append(element.View());
}

void SkipBlanks(std::wstring_view& text) noexcept
{
    text.remove_prefix(std::min(text.find_first_not_of(L" \t\n"), text.size()));
}

// Takes the text before the next stop, and drops the stop as well.
std::wstring_view TakeUntil(std::wstring_view& text, wchar_t stop) noexcept
{
    const std::wstring_view taken = text.substr(0, text.find(stop));
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

} // namespace

void AppendErrorElement(WStringBuffer& text, const ErrorElement& element)
{
    AppendStartAndTexts(text, element);
    AppendHR(text, element.hr);
    text.Append(elementEnd);
}

void AppendErrorRecords(WStringBuffer& text, IErrorInfo* error)
{
    const auto records = com::Query<IErrorRecords>(error);
    ULONG count = 0;
    if (!records || FAILED(records->GetRecordCount(&count)))
        return;

    for (ULONG index = 0; index < count; ++index) {
        if (index > 0)
            text.Append(errorElementSeparator);
        AppendErrorRecord(text, *records, index);
    }
}

void AppendHR(WStringBuffer& text, HRESULT hr)
{
    for (const auto& [result, name] : resultNames) {
        if (result == hr)
            return AppendAttribute(text, L"HR", name);
    }
    AppendNumericHR(text, hr);
}

bool IsShortText(std::wstring_view text) noexcept
{
    return text.size() <= elementName.size();
}

bool IsKMErrorText(std::wstring_view text) noexcept
{
    return !IsShortText(text) && StartsWithIgnoringCase(text, elementName);
}

std::wstring_view GetErrorDesc(std::wstring_view text) noexcept
{
    if (!StartsWithIgnoringCase(text, elementName))
        return text;

    for (SkipBlanks(text); !text.empty(); SkipBlanks(text)) {
        if (StartsWithIgnoringCase(text, elementStart)) {
            text.remove_prefix(elementStart.size());
        } else if (text.starts_with(elementEnd)) {
            text.remove_prefix(elementEnd.size());
        } else {
            const std::wstring_view name = TakeUntil(text, L'=');
            text.remove_prefix(text.empty() ? 0 : 1);
            const std::wstring_view value = TakeUntil(text, L'"');
            if (EqualsIgnoringCase(name, L"Desc"))
                return value;
        }
    }
    return {};
}

std::wstring GetSystemErrorText(HRESULT hr)
{
    constexpr DWORD capacity = 512;
    wchar_t buffer[capacity];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(hr), LANG_USER_DEFAULT, buffer, capacity, nullptr);

    std::wstring_view text(buffer, length);
    if (text.size() > 1 && text.ends_with(L'\n'))
        text.remove_suffix(text.ends_with(L"\r\n") ? 2 : 1);
    return text.empty() ? Format(L"Unknown error 0x%0lX", hr) : std::wstring(text);
}

void TraceErrorText(const WStringBuffer& text) noexcept
{
    KMCETracer::Instance().Write(TraceLevelError, TraceKind::Error, text.Text());
}
