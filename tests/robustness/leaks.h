#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace test {

// Runs the work, and fails if host objects, blocks of the module or blocks of the process heap stay behind. That
// heap holds BSTRs, arrays, error objects and MSXML's objects. Work that leaves something is run again, because
// a cache fills only once and a leak repeats.
testing::AssertionResult LeavesNothing(const std::function<void()>& work);

} // namespace test
