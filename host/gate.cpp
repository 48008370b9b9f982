#include "host/gate.h"

#include "com/boundary.h"
#include "com/errorinfo.h"
#include "host/failure.h"

#include <cstdint>

namespace host {
namespace {

struct Describe {
    std::string operator()(long number) const { return std::to_string(number); }

    std::string operator()(BSTR text) const
    {
        if (!text)
            return "null";
        return ViewOf(text).empty() ? "\"\"" : ToUtf8(ViewOf(text));
    }

    std::string operator()(const VARIANT* value) const
    {
        switch (value->vt) {
        case VT_EMPTY:
            return "EMPTY";
        case VT_NULL:
            return "NULL";
        case VT_I4:
            return "I4:" + std::to_string(value->lVal);
        case VT_INT:
            return "INT:" + std::to_string(value->intVal);
        case VT_R8:
            return "R8:" + FormatReal(value->dblVal);
        case VT_DATE:
            return "DATE:" + FormatReal(value->date);
        case VT_BOOL:
            return "BOOL:" + Truth(value->boolVal);
        case VT_BSTR:
            return "BSTR:" + (*this)(value->bstrVal);
        case VT_DISPATCH:
            return value->pdispVal ? "DISPATCH:object" : "DISPATCH:null";
        default:
            return "VT" + std::to_string(value->vt);
        }
    }

    static std::string Truth(VARIANT_BOOL value)
    {
        if (value == VARIANT_TRUE)
            return "true";
        return value == VARIANT_FALSE ? "false" : std::to_string(value);
    }
};

RecordedCall Recorded(const Gate::Call& call)
{
    RecordedCall recorded{call.interfaceName, call.method, {}};
    for (const Gate::Argument& argument : call.arguments)
        recorded.arguments += (recorded.arguments.empty() ? "" : ", ") + std::visit(Describe(), argument);
    return recorded;
}

bool IsNamed(const auto& call, std::string_view name)
{
    const size_t colons = name.find("::");
    return colons != name.npos && name.substr(0, colons) == call.interfaceName
           && name.substr(colons + 2) == call.method;
}

} // namespace

std::string RecordedCall::Name() const
{
    return std::string(interfaceName).append("::").append(method);
}

std::string RecordedCall::ShortText() const
{
    return std::string(method) + '(' + arguments + ')';
}

std::string RecordedCall::Text() const
{
    return Name() + '(' + arguments + ')';
}

Gate& Gate::Instance() noexcept
{
    static Gate gate;
    return gate;
}

void Gate::Fail(std::string name, Fault fault, size_t occurrence)
{
    AddRule(std::move(name), std::move(fault), occurrence);
}

void Gate::GiveNothing(std::string name, size_t occurrence)
{
    AddRule(std::move(name), std::nullopt, occurrence);
}

void Gate::FailNth(size_t n, Fault fault)
{
    m_rules.push_back({{}, std::move(fault), n, n});
}

void Gate::FailFromNth(size_t n, Fault fault)
{
    m_rules.push_back({{}, std::move(fault), n, SIZE_MAX});
}

void Gate::GiveNothingNth(size_t n)
{
    m_rules.push_back({{}, std::nullopt, n, n});
}

size_t Gate::Count(std::string_view name) const
{
    if (!m_isRecording)
        throw std::logic_error("Calls are counted by name only while they are recorded");
    return static_cast<size_t>(std::ranges::count_if(m_calls, [&](const auto& call) { return IsNamed(call, name); }));
}

void Gate::ForgetCalls() noexcept
{
    m_calls = std::vector<RecordedCall>();
    m_count = 0;
}

void Gate::Reset() noexcept
{
    ForgetCalls();
    m_rules = std::vector<Rule>();
    m_hasFired = false;
}

void Gate::AddRule(std::string name, std::optional<Fault> fault, size_t occurrence)
{
    m_rules.push_back({std::move(name), std::move(fault), occurrence, occurrence == everyTime ? SIZE_MAX : occurrence});
}

Gate::Verdict Gate::Inspect(const Call& call)
{
    if (m_isRecording)
        m_calls.push_back(Recorded(call));

    // Every rule counts the call, also when an earlier one decides it.
    const Rule* decisive = nullptr;
    for (Rule& rule : m_rules) {
        if ((!rule.name.empty() && !IsNamed(call, rule.name)) || (!rule.fault && !call.canGiveNothing))
            continue;
        ++rule.seen;
        if (!decisive && rule.first <= rule.seen && rule.seen <= rule.last)
            decisive = &rule;
    }
    if (!decisive)
        return Verdict::Proceed;

    m_hasFired = true;
    if (decisive->fault)
        throw Failure(decisive->fault->hr, ToWide(decisive->fault->description));
    return Verdict::GiveNothing;
}

HRESULT Gate::ReportCaughtException() noexcept
{
    com::ClearErrorInfo();
    return com::Boundary([]() -> HRESULT {
        try {
            throw;
        } catch (const Failure& failure) {
            if (*failure.what())
                SetErrorInfo(0, com::MakeErrorInfo({.description = ToWide(failure.what())}));
            return failure.Result();
        }
    });
}

} // namespace host
