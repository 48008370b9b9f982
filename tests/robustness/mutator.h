#pragma once

#include <string>

namespace test {

struct MutatedRequest {
    std::wstring name;
    std::wstring xml;
};

// Spoils a request in one to three ways. The same seed gives the same result on every platform.
MutatedRequest Mutate(MutatedRequest request, unsigned seed);

} // namespace test
