#include "tests/robustness/leaks.h"

#include "host/gate.h"
#include "host/journal.h"
#include "tests/robustness/moduleheap.h"

#include <tlhelp32.h>

#include <memory>
#include <stdexcept>

namespace test {
namespace {

struct Holdings {
    ptrdiff_t hostObjects = 0;
    ptrdiff_t moduleBlocks = 0;
    ptrdiff_t processBlocks = 0;
};

// What the work left, unless another thread ran when the heaps were counted.
struct Measurement {
    testing::AssertionResult alone = testing::AssertionSuccess();
    Holdings left;
};

ptrdiff_t BusyProcessBlocks() noexcept
{
    ptrdiff_t count = 0;
    HeapLock(GetProcessHeap());
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(GetProcessHeap(), &entry);)
        count += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0 ? 1 : 0;
    HeapUnlock(GetProcessHeap());
    return count;
}

size_t OtherThreads()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        throw std::runtime_error("Cannot list the threads of the process");
    const std::unique_ptr<void, decltype(&CloseHandle)> closer(snapshot, CloseHandle);

    size_t count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL isListed = Thread32First(snapshot, &entry); isListed; isListed = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId();
    return count;
}

// Another thread's blocks would count as the work's, so no other thread may run when the heaps are counted. One
// that the work starts and that has ended by the count is the work's own. Wine runs no thread of its own in the
// tests' process, and GoogleTest's, which waits for a thread to end, starts only when it is asked for.
testing::AssertionResult RunsAlone(const char* moment)
{
    if (const size_t count = OtherThreads(); count != 0) {
        return testing::AssertionFailure() << "threads besides this one run in the process " << moment << ": " << count
                                           << ", whose blocks would count as the work's (GoogleTest starts one at a "
                                              "thread's first SCOPED_TRACE or failure)";
    }
    return testing::AssertionSuccess();
}

Holdings Measure()
{
    host::TakeJournal();
    return {static_cast<ptrdiff_t>(host::LiveObject::Count()), moduleheap::Blocks(), BusyProcessBlocks()};
}

Measurement LeftBy(const std::function<void()>& work)
{
    if (testing::AssertionResult alone = RunsAlone("before the work"); !alone)
        return {alone, {}};
    const Holdings before = Measure();
    work();
    if (testing::AssertionResult alone = RunsAlone("after the work"); !alone)
        return {alone, {}};
    const Holdings after = Measure();
    return {testing::AssertionSuccess(),
            {after.hostObjects - before.hostObjects, after.moduleBlocks - before.moduleBlocks,
             after.processBlocks - before.processBlocks}};
}

bool IsNothing(const Holdings& left) noexcept
{
    return left.hostObjects == 0 && left.moduleBlocks == 0 && left.processBlocks == 0;
}

} // namespace

testing::AssertionResult LeavesNothing(const std::function<void()>& work)
{
    moduleheap::Watch();
    Measurement measurement = LeftBy(work);
    if (measurement.alone && !IsNothing(measurement.left) && measurement.left.hostObjects == 0)
        measurement = LeftBy(work);

    if (!measurement.alone)
        return measurement.alone;
    const Holdings& left = measurement.left;
    if (IsNothing(left))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "left behind: " << left.hostObjects << " host objects, " << left.moduleBlocks
                                       << " blocks of the module, " << left.processBlocks << " of the process heap";
}

} // namespace test
