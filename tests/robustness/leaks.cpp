#include "tests/robustness/leaks.h"

#include "host/gate.h"
#include "host/journal.h"
#include "tests/robustness/moduleheap.h"

namespace test {
namespace {

struct Holdings {
    ptrdiff_t hostObjects = 0;
    ptrdiff_t moduleBlocks = 0;
    ptrdiff_t processBlocks = 0;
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

Holdings Measure()
{
    host::TakeJournal();
    return {static_cast<ptrdiff_t>(host::LiveObject::Count()), moduleheap::Blocks(), BusyProcessBlocks()};
}

Holdings LeftBy(const std::function<void()>& work)
{
    const Holdings before = Measure();
    work();
    const Holdings after = Measure();
    return {after.hostObjects - before.hostObjects, after.moduleBlocks - before.moduleBlocks,
            after.processBlocks - before.processBlocks};
}

bool IsNothing(const Holdings& left) noexcept
{
    return left.hostObjects == 0 && left.moduleBlocks == 0 && left.processBlocks == 0;
}

} // namespace

testing::AssertionResult LeavesNothing(const std::function<void()>& work)
{
    moduleheap::Watch();
    Holdings left = LeftBy(work);
    if (!IsNothing(left) && left.hostObjects == 0)
        left = LeftBy(work);

    if (IsNothing(left))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "left behind: " << left.hostObjects << " host objects, " << left.moduleBlocks
                                       << " blocks of the module, " << left.processBlocks << " of the process heap";
}

} // namespace test
