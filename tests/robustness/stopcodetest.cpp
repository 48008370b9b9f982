// A parser stops early only when a handler asks it to. A host call that fails with the parser's stopping code, and
// leaves no error information, must fail every request exactly where E_FAIL without error information does.
#include "globalinclude/saxelementhandler.h"
#include "tests/robustness/tour.h"
#include "tests/support/service.h"

#include <iostream>

namespace test {
namespace {

// A host's code, and how an error element names it.
struct Code {
    HRESULT hr;
    std::string name;
};

const Code stoppingCode{KM_E_ABORT_PARSE, "0x8004c001"};
const Code unspecified{E_FAIL, "E_FAIL"};

// A code that the module takes as it takes any other, and which, unlike E_FAIL, it never fails with itself.
const Code unused{static_cast<HRESULT>(0x80040f01), "0x80040f01"};

struct Spoilt {
    Outcome outcome;
    std::string workspace;
    bool hasFired = false;
};

Spoilt RunWithFault(const TourRequest& request, size_t n, HRESULT hr)
{
    const Service service(ExampleWorkspace());
    Gate().FailNth(n, {hr, ""});
    Outcome outcome = service.Run(request.name, request.xml);
    const bool hasFired = Gate().HasFired();
    Gate().Reset();
    return {std::move(outcome), service.Snapshot(), hasFired};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The two differ only where a failure passes the host's code on: in the HRESULT, in the elements that carry the code,
// and in the system's text for it, which the oldest element holds and newer ones may repeat.
void ExpectAlike(const Spoilt& stopped, const Spoilt& failed, const Code& code, const std::string& context)
{
    EXPECT_EQ(FAILED(stopped.outcome.hr), FAILED(failed.outcome.hr)) << context;
    if (stopped.outcome.hr != failed.outcome.hr) {
        EXPECT_EQ(stopped.outcome.hr, stoppingCode.hr) << context;
        EXPECT_EQ(failed.outcome.hr, code.hr) << context;
    }
    EXPECT_EQ(stopped.outcome.text, failed.outcome.text) << context;
    EXPECT_EQ(stopped.workspace, failed.workspace) << context;
    EXPECT_EQ(stopped.outcome.reported.size(), failed.outcome.reported.size()) << context;

    const auto mine = stopped.outcome.Errors();
    const auto theirs = failed.outcome.Errors();
    const std::string both = '\n' + stopped.outcome.error + '\n' + failed.outcome.error;
    ASSERT_EQ(mine.size(), theirs.size()) << context << both;
    if (mine.empty())
        return;
    const bool passesTheCodeOn = mine.back().hr != theirs.back().hr;
    const std::string codeText = passesTheCodeOn ? mine.back().desc : "";
    const std::string failText = passesTheCodeOn ? theirs.back().desc : "";
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i].activity, theirs[i].activity) << context << both;
        EXPECT_EQ(mine[i].src, theirs[i].src) << context << both;
        EXPECT_EQ(Replaced(mine[i].desc, codeText, failText), theirs[i].desc) << context << both;
        if (mine[i].hr != theirs[i].hr) {
            EXPECT_EQ(mine[i].hr, stoppingCode.name) << context << both;
            EXPECT_EQ(theirs[i].hr, code.name) << context << both;
        }
    }
}

// A shard takes every Nth call whose N leaves its remainder.
constexpr size_t shardCount = 4;

using StoppingCode = testing::TestWithParam<size_t>;

TEST_P(StoppingCode, FailsWhereAnyOtherCodeFails)
{
    Gate().Record(false);
    size_t count = 0;
    size_t failures = 0;
    for (const TourRequest& request : Tour()) {
        for (size_t n = 1 + GetParam();; n += shardCount) {
            const Spoilt stopped = RunWithFault(request, n, stoppingCode.hr);
            const Spoilt failed = RunWithFault(request, n, unspecified.hr);
            ASSERT_EQ(stopped.hasFired, failed.hasFired);
            if (!stopped.hasFired)
                break;
            const std::string context = "N = " + std::to_string(n) + " in " + request.name + ' ' + request.xml;
            ExpectAlike(stopped, failed, unspecified, context);

            // Where the stopped request fails with E_FAIL as well, E_FAIL may be the module's own or the host's code
            // put in the place of the stopping code. A code that the module never uses tells which.
            if (stopped.outcome.hr == unspecified.hr
                || stopped.outcome.error.find(unspecified.name) != std::string::npos)
                ExpectAlike(stopped, RunWithFault(request, n, unused.hr), unused, context);
            if (HasFailure())
                return;
            ++count;
            failures += FAILED(stopped.outcome.hr) ? 1 : 0;
        }
    }

    // Most single faults fail their request; a comparison of successes alone would prove little.
    EXPECT_GT(failures, Tour().size());
    std::cout << "Calls spoilt with the stopping code: " << count << ", of which " << failures << " failed\n";
}

INSTANTIATE_TEST_SUITE_P(Tour, StoppingCode, testing::Range<size_t>(0, shardCount));

} // namespace
} // namespace test
