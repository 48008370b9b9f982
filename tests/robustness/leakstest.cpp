// The leak check itself. A thread that runs while it counts the heaps would lend it blocks that are not the work's,
// so it must refuse to measure then, and must measure once the work's own thread has ended.
#include "tests/robustness/leaks.h"

#include "com/platform.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>

namespace test {
namespace {

using Handle = std::unique_ptr<void, decltype(&CloseHandle)>;

Handle Owned(HANDLE handle)
{
    if (!handle)
        throw std::runtime_error("Cannot make a handle");
    return {handle, CloseHandle};
}

DWORD WINAPI WaitForSignal(void* signal)
{
    return WaitForSingleObject(signal, INFINITE);
}

// A thread that runs until it is signalled, or until it is ended with its owner.
class Worker {
public:
    Worker() : m_signal(Owned(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() { End(); }

    void Start() { m_thread = Owned(CreateThread(nullptr, 0, WaitForSignal, m_signal.get(), 0, nullptr)); }

    void End() noexcept
    {
        SetEvent(m_signal.get());
        if (m_thread)
            WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
    }

private:
    Handle m_signal;
    Handle m_thread{nullptr, CloseHandle};
};

TEST(LeakCheck, RefusesToMeasureWhileAThreadOfTheWorkRuns)
{
    Worker worker;
    const testing::AssertionResult measured = LeavesNothing([&] { worker.Start(); });
    worker.End();
    EXPECT_FALSE(measured);
    EXPECT_THAT(measured.message(),
                testing::HasSubstr("threads besides this one run in the process after the work: 1,"));
}

TEST(LeakCheck, MeasuresOnceTheThreadOfTheWorkHasEnded)
{
    Worker worker;
    EXPECT_TRUE(LeavesNothing([&] {
        worker.Start();
        worker.End();
    }));
}

} // namespace
} // namespace test
