// Each measure takes both of its figures within one run, and throws unless the requests did their work.
#pragma once

#include "bench/scenarios.h"

namespace bench {

struct Figures {
    double measured;
    double baseline;
};

// In milliseconds.
Figures TimeSmallRequest(const std::wstring& examples);
Figures TimePage(const std::wstring& examples);
Figures TimeGrowth(const std::wstring& examples, const Scenario& scenario);

// In bytes, of all heaps of the process: the module has none of its own.
Figures WeighHeap(const std::wstring& examples);
Figures WeighHeapAfterDocumentTypes(const std::wstring& examples);

} // namespace bench
