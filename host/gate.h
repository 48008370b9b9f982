// The one gate that every call on the host and on the writer passes, named like "KMObject::GetName". It keeps
// exceptions from crossing COM, and lets a test watch calls and spoil them. The methods of IUnknown and IDispatch
// and the journal sink stay outside. There is one for the process, to be used from one thread.
#pragma once

#include "com/platform.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace host {

struct Fault {
    HRESULT hr = E_FAIL;
    std::string description = "Injected fault"; // if empty, the call leaves no error object
};

// A string argument reads as it is, or as `null` or `""`. A VARIANT reads as `EMPTY`, `NULL`, `I4:12`, `INT:0`,
// `R8:1.5`, `DATE:45000`, `BOOL:true`, `BSTR:text`, `DISPATCH:object` or `DISPATCH:null`. Outputs and interface
// pointers are left out.
struct RecordedCall {
    std::string_view interfaceName;
    std::string_view method;
    std::string arguments; // separated by ", "

    std::string Name() const;      // KMQAttributeSet::Add
    std::string ShortText() const; // Add(OID, I4:12)
    std::string Text() const;      // KMQAttributeSet::Add(OID, I4:12)
};

class Gate {
public:
    using Argument = std::variant<BSTR, const VARIANT*, long>;
    using Arguments = std::initializer_list<Argument>;

    struct Call {
        std::string_view interfaceName;
        std::string_view method;
        Arguments arguments;
        bool canGiveNothing; // its output is an object, a string, an array or a VARIANT
    };

    enum class Verdict { Proceed, GiveNothing };

    static Gate& Instance() noexcept;

    // Occurrences and N count from 1, and from the moment the fault is set. A spoilt call does none of its work.
    static constexpr size_t everyTime = 0;
    void Fail(std::string name, Fault fault = {}, size_t occurrence = everyTime);
    void GiveNothing(std::string name, size_t occurrence = everyTime);
    void FailNth(size_t n, Fault fault = {});
    void FailFromNth(size_t n, Fault fault = {});
    void GiveNothingNth(size_t n); // counts only the calls that can
    bool HasFired() const noexcept { return m_hasFired; }

    // Off at first. Spoilt calls are recorded too.
    void Record(bool isOn) noexcept { m_isRecording = isOn; }
    const std::vector<RecordedCall>& Calls() const noexcept { return m_calls; }
    size_t Count() const noexcept { return m_count; }
    size_t Count(std::string_view name) const; // needs recording

    // Forgets the calls and their count, and keeps the faults.
    void ForgetCalls() noexcept;

    // Forgets the faults as well, and that one fired.
    void Reset() noexcept;

    // Runs work, which is given the verdict, unless the call is to fail.
    HRESULT Pass(const Call& call, const auto& work) noexcept
    {
        try {
            ++m_count;
            return work(m_isRecording || !m_rules.empty() ? Inspect(call) : Verdict::Proceed);
        } catch (...) {
            return ReportCaughtException();
        }
    }

private:
    struct Rule {
        std::string name;           // empty for any call
        std::optional<Fault> fault; // none to give nothing
        size_t first;
        size_t last;
        size_t seen = 0;
    };

    void AddRule(std::string name, std::optional<Fault> fault, size_t occurrence);
    Verdict Inspect(const Call& call);
    static HRESULT ReportCaughtException() noexcept;

    std::vector<Rule> m_rules;
    std::vector<RecordedCall> m_calls;
    size_t m_count = 0;
    bool m_isRecording = false;
    bool m_hasFired = false;
};

// Counts the host's COM objects, the journal sink apart.
class LiveObject {
public:
    LiveObject() noexcept { s_peak = std::max(s_peak, ++s_count); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
    ~LiveObject() { --s_count; }

    static size_t Count() noexcept { return s_count; }
    static size_t Peak() noexcept { return s_peak; }
    static void ResetPeak() noexcept { s_peak = s_count; }

private:
    static inline size_t s_count = 0;
    static inline size_t s_peak = 0;
};

} // namespace host
