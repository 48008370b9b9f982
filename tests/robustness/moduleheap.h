// Watches and spoils the allocations of kestrova.dll, and no one else's, by redirecting what the loaded DLL imports.
#pragma once

#include <cstddef>

namespace test::moduleheap {

// Loads the DLL for the rest of the process, and redirects it. Only the first call does anything.
void Watch();

// The blocks that the module has taken from the C runtime since then, less those that it gave back.
ptrdiff_t Blocks() noexcept;

// Allocations count from 1 and from now: blocks, BSTRs and error objects alike.
void Fail(size_t first, size_t last) noexcept;
bool HasFired() noexcept;

// Forgets the fault, and that it fired.
void Reset() noexcept;

} // namespace test::moduleheap
