// Request tests go through the front door: the registered DLL, Execute, and the stand-in host.
#pragma once

#include "host/gate.h"
#include "host/journal.h"
#include "host/session.h"
#include "tests/support/model.h"
#include "tests/support/workspaces.h"

namespace test {

// Every test begins with a gate that has no faults and is recording.
inline host::Gate& Gate() noexcept
{
    return host::Gate::Instance();
}

// The lists are empty while the gate is not recording.
struct Outcome : host::Answer {
    Strings writerCalls; // on the writer and its attribute sets, as in "Add(OID, I4:12)"
    Strings hostCalls;   // all others, as in "KMObjectStore::GetObject(12)"
    Strings reported;    // the texts given to ReportError

    std::vector<ErrorElement> Errors() const { return SplitErrors(error); }
    Strings Descs() const;    // newest first
    std::string Desc() const; // the newest
};

void PrintTo(const Outcome& outcome, std::ostream* stream);

// A request, and what is to come of it: S_OK and an answer, or a failure with this Desc in its newest element.
struct Row {
    Row(std::string requestXml, std::string answer) : request(std::move(requestXml)), expected(std::move(answer)) {}
    Row(std::string requestXml, HRESULT failure, std::string desc)
        : request(std::move(requestXml)), hr(failure), expected(std::move(desc))
    {
    }

    std::string request;
    HRESULT hr = S_OK;
    std::string expected;
};

// A Main on a workspace of its own.
class Service : public Model {
public:
    enum class Start { Initialized, Bare };

    // Unless it is to stay bare, Main gets Register and Initialize here, and Uninitialize at the end.
    explicit Service(const std::string& workspace, Start start = Start::Initialized);
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    ~Service();

    // The gate forgets the earlier calls first, so that afterwards it counts this request's.
    Outcome Run(const std::string& name, const std::string& request = {}) const;

    // Runs the rows in order, on this one workspace.
    void Check(const std::string& name, const std::vector<Row>& rows) const;

    const host::Session& Session() const noexcept { return m_session; }

private:
    host::Session m_session;
    Start m_start;
};

// For EXPECT_TRUE: what a row checks.
testing::AssertionResult Answers(const Outcome& outcome, std::string_view expected);
testing::AssertionResult Fails(const Outcome& outcome, HRESULT hr, std::string_view desc);

} // namespace test
