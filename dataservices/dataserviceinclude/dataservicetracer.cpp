#include "dataservices/dataserviceinclude/dataservicetracer.h"

#include "com/errorinfo.h"
#include "globalinclude/kmcomexception.h"
#include "globalinclude/text.h"

#include <atomic>

namespace DataServiceKMCETracer {
namespace {

// Is the tracer's hook for as long as it lives, and hands each piece of text to the host's journal.
class CustomKMCETracerHook final : public KMCETracerHook {
public:
    explicit CustomKMCETracerHook(KMJournalSink& sink) noexcept
        : m_sink(&sink), m_previous(std::exchange(KMCETracer::Instance().hook, this))
    {
    }

    ~CustomKMCETracerHook() { KMCETracer::Instance().hook = m_previous; }

    void Write(const wchar_t* text) noexcept override
    {
        // The journal expects exactly these, odd as they are for Invoke.
        constexpr DISPID member = 0xFFFF;
        constexpr LCID locale = 2;
        constexpr WORD flags = 0;

        // The thread's error object is the request's: the journal must neither replace it nor leave one of its own.
        com::KeepingErrorInfo([&] {
            Variant piece(text);
            DISPPARAMS parameters{.rgvarg = &piece, .rgdispidNamedArgs = nullptr, .cArgs = 1, .cNamedArgs = 0};
            return m_sink->Invoke(member, IID_NULL, locale, flags, &parameters, nullptr, nullptr, nullptr);
        });
    }

private:
    Ptr<KMJournalSink> m_sink;
    KMCETracerHook* m_previous;
};

void InstallHook(KMHostContext& context)
{
    if (const auto sink = TryGet(&context, &KMHostContext::GetJournalSink))
        static CustomKMCETracerHook hook(*sink);
}

void SetThreshold(std::wstring_view level) noexcept
{
    static constexpr std::pair<std::wstring_view, int> thresholds[] = {
        {L"none", 3}, {L"low", 2}, {L"normal", 1}, {L"high", 0}};
    if (const auto threshold = FindIgnoringCase(thresholds, level))
        KMCETracer::Instance().threshold = *threshold;
}

} // namespace
} // namespace DataServiceKMCETracer

void ApplyTraceSettings(KMHostContext& context)
{
    static std::atomic<bool> wereRead = false;
    if (wereRead.exchange(true))
        return;

    const auto settings = TryGet(&context, &KMHostContext::GetSettings);
    if (EqualsIgnoringCase(TryGet(settings, &KMSettings::GetValue, L"TraceLevel::JournalTrace").View(), L"yes"))
        DataServiceKMCETracer::InstallHook(context);
    DataServiceKMCETracer::SetThreshold(TryGet(settings, &KMSettings::GetValue, L"TraceLevel::General").View());
}
