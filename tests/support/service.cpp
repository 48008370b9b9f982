#include "tests/support/service.h"

namespace test {

Strings Outcome::Descs() const
{
    Strings descs;
    for (const ErrorElement& element : Errors())
        descs.push_back(element.desc);
    return descs;
}

std::string Outcome::Desc() const
{
    const Strings descs = Descs();
    return descs.empty() ? "(no KMError text)" : descs.front();
}

void PrintTo(const Outcome& outcome, std::ostream* stream)
{
    *stream << host::FormatResult(outcome.hr) << '\n' << NormalXml(outcome.text) << '\n' << outcome.error;
}

Service::Service(const std::string& workspace, Start start) : Model(workspace), m_session(Site()), m_start(start)
{
    if (m_start == Start::Initialized) {
        EXPECT_EQ(m_session.Register(), S_OK);
        EXPECT_EQ(m_session.Initialize(), S_OK);
    }
}

Service::~Service()
{
    if (m_start == Start::Initialized)
        m_session.Uninitialize();
}

Outcome Service::Run(const std::string& name, const std::string& request) const
{
    Gate().ForgetCalls();
    Outcome outcome{m_session.Execute(host::ToWide(name), host::ToWide(request)), {}, {}, {}};
    for (const host::RecordedCall& call : Gate().Calls()) {
        if (call.interfaceName == "KMQResponse" || call.interfaceName == "KMQAttributeSet")
            outcome.writerCalls.push_back(call.ShortText());
        else
            outcome.hostCalls.push_back(call.Text());
        if (call.method == "ReportError")
            outcome.reported.push_back(call.arguments);
    }
    return outcome;
}

void Service::Check(const std::string& name, const std::vector<Row>& rows) const
{
    for (const Row& row : rows) {
        const Outcome outcome = Run(name, row.request);
        EXPECT_TRUE(row.hr == S_OK ? Answers(outcome, row.expected) : Fails(outcome, row.hr, row.expected))
            << name << ' ' << row.request;
    }
}

testing::AssertionResult Answers(const Outcome& outcome, std::string_view expected)
{
    if (outcome.hr == S_OK && NormalXml(outcome.text) == NormalXml(expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\nexpected S_OK and\n"
                                       << NormalXml(expected) << "\nbut got " << testing::PrintToString(outcome);
}

testing::AssertionResult Fails(const Outcome& outcome, HRESULT hr, std::string_view desc)
{
    if (outcome.hr == hr && outcome.Desc() == desc)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\nexpected " << host::FormatResult(hr) << " and\n"
                                       << desc << "\nbut got " << testing::PrintToString(outcome);
}

} // namespace test
