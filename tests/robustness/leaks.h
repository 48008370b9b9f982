#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace test {

// Runs the work, and fails if host objects, blocks of the module or blocks of the process heap stay behind. That
// heap holds BSTRs, arrays, error objects and MSXML's objects. Work that leaves something is run again, because
// a cache fills only once and a leak repeats. It fails as well while another thread runs in the process, whose
// blocks would count as the work's. GoogleTest starts one at the first SCOPED_TRACE or failure on a thread, so a
// test that measures streams its context into its assertions instead, and stops at its first failure.
testing::AssertionResult LeavesNothing(const std::function<void()>& work);

} // namespace test
