// Every request of the tour, with each of its host calls and each of its allocations spoilt in turn.
#include "tests/robustness/leaks.h"
#include "tests/robustness/moduleheap.h"
#include "tests/robustness/tour.h"
#include "tests/support/service.h"

#include <iostream>
#include <set>

namespace test {
namespace {

TEST(Tour, HoldsEveryRequestAndSucceedsInOrder)
{
    const Service service(ExampleWorkspace());
    std::set<std::string> names;
    for (const TourRequest& request : Tour()) {
        const Outcome outcome = service.Run(request.name, request.xml);
        EXPECT_EQ(outcome.hr, S_OK) << request.name << ' ' << request.xml << '\n' << outcome.error;
        names.insert(request.name);
    }
    EXPECT_EQ(names.size(), 37U);
}

struct FaultKind {
    const char* name;
    void (*set)(size_t n);
    bool leavesMemoryForText = true;
};

constexpr FaultKind faultKinds[] = {
    {"OneCallFails", [](size_t n) { Gate().FailNth(n); }},
    {"AllLaterCallsFail",
     [](size_t n) {
         Gate().FailFromNth(n, {E_UNEXPECTED, ""});
     }},
    {"OneCallGivesNothing", [](size_t n) { Gate().GiveNothingNth(n); }},
    {"OneAllocationFails", [](size_t n) { moduleheap::Fail(n, n); }},
    {"AllLaterAllocationsFail", [](size_t n) { moduleheap::Fail(n, SIZE_MAX); }, false},
};

void PrintTo(const FaultKind& kind, std::ostream* stream)
{
    *stream << kind.name;
}

// The tour only succeeds. These let a fault strike while another failure is on its way out.
const TourRequest failingRequests[] = {
    {{"NoSuchRequest", ""}, true},
    {{"GetSubFolders", "<GetSubFolders FolderOID='999'/>"}, true},
    {{"GetSubFolders", "<GetSubFolders Colour='red'/>"}, true},
    {{"GetSubFolders", "<GetSubFolders></Folders>"}, true},
};

// Main answers as a new one does on the same workspace, which a failed request may have changed in part.
void ExpectHealthy(const Service& service, const std::string& context)
{
    const host::Session newSession(service.Site());
    ASSERT_EQ(newSession.Initialize(), S_OK) << context;

    // The first writes through the attribute set that Main keeps from one request to the next.
    for (const auto& [name, xml] : {std::pair(L"GetAllOpenEnumerations", L""),
                                    std::pair(L"GetSubFolders", L"<GetSubFolders FolderOID='1' Depth='1'/>")}) {
        const host::Answer answer = service.Session().Execute(name, xml);
        EXPECT_EQ(answer.hr, S_OK) << context << '\n' << answer.error;
        EXPECT_EQ(answer.text, newSession.Execute(name, xml).text) << context;
    }
}

// Without memory, the C++ runtime takes exceptions from a reserve. It allocates the lock of that reserve on first
// use, and cannot survive a failure of that, so it gets the chance here: a new fails, and then its exception.
void OpenExceptionReserve()
{
    moduleheap::Watch();
    const Service service(ExampleWorkspace());
    moduleheap::Fail(1, 2);
    service.Run("GetSubFolders", "<GetSubFolders/>");
    moduleheap::Reset();
}

// A shard takes every Nth call or allocation whose N leaves its remainder.
constexpr size_t shardCount = 4;

class Faults : public testing::TestWithParam<std::tuple<FaultKind, size_t>> {
protected:
    void SetUp() override
    {
        Gate().Record(false);
        OpenExceptionReserve();
    }

    // Returns the number of faults that fired.
    static size_t Sweep(const TourRequest& request)
    {
        for (size_t count = 0;; ++count) {
            const size_t n = 1 + std::get<size_t>(GetParam()) + count * shardCount;
            const std::string context = "N = " + std::to_string(n) + " in " + request.name + ' ' + request.xml;
            bool hasFired = false;
            EXPECT_TRUE(LeavesNothing([&] { hasFired = RunWithFault(request, n, context); })) << context;
            if (!hasFired || HasFailure())
                return count;
        }
    }

private:
    static bool RunWithFault(const TourRequest& request, size_t n, const std::string& context)
    {
        const auto& kind = std::get<FaultKind>(GetParam());
        const Service service(ExampleWorkspace());

        kind.set(n);
        const Outcome outcome = service.Run(request.name, request.xml);
        const bool hasFired = Gate().HasFired() || moduleheap::HasFired();
        Gate().Reset();
        moduleheap::Reset();

        if (FAILED(outcome.hr) && kind.leavesMemoryForText) {
            EXPECT_FALSE(outcome.Errors().empty()) << context << '\n' << testing::PrintToString(outcome);
        }
        ExpectHealthy(service, context);
        return hasFired;
    }
};

TEST_P(Faults, AreSurvived)
{
    // A failure starts a thread of GoogleTest's, after which LeavesNothing measures nothing.
    size_t count = 0;
    for (const TourRequest& request : Tour())
        count += HasFailure() ? 0 : Sweep(request);
    for (const TourRequest& request : failingRequests)
        count += HasFailure() ? 0 : Sweep(request);

    EXPECT_GT(count, Tour().size());
    std::cout << "Faults injected (" << std::get<FaultKind>(GetParam()).name << "): " << count << '\n';
}

INSTANTIATE_TEST_SUITE_P(Tour, Faults,
                         testing::Combine(testing::ValuesIn(faultKinds), testing::Range<size_t>(0, shardCount)));

// The C++ runtime allocates a thread's exception state on first use, and ends the process if it cannot. A request
// must not be that first use, which would show as blocks that stay.
TEST(FirstException, FindsTheRuntimeReady)
{
    moduleheap::Watch();
    const Service service(ExampleWorkspace());
    const ptrdiff_t before = moduleheap::Blocks();
    EXPECT_EQ(service.Run("NoSuchRequest").hr, E_FAIL);
    EXPECT_EQ(moduleheap::Blocks(), before);
}

} // namespace
} // namespace test
