#include "bench/measures.h"

#include "host/commandline.h"
#include "host/journal.h"

namespace bench {
namespace {

std::vector<host::Request> ReadingRequestsOfTour(const std::wstring& examples)
{
    const std::string tour = host::ReadTextFile(examples + L"/tour.txt");
    const size_t end = tour.find("# Requests that change the workspace");
    if (end == tour.npos)
        throw std::runtime_error("The tour does not say where its reading requests end");
    return host::ParseRequests(tour.substr(0, end));
}

double BytesInUse()
{
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());

    double bytes = 0;
    for (HANDLE heap : heaps) {
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        }
    }
    return bytes;
}

} // namespace

Figures WeighHeap(const std::wstring& examples)
{
    const Plant plant(examples);
    const std::vector<host::Request> requests = ReadingRequestsOfTour(examples);
    const auto weighAfter = [&](int thousands) {
        for (int batch = 0; batch < thousands; ++batch) {
            for (size_t index = 0; index < 1000; ++index) {
                const host::Request& request = requests[index % requests.size()];
                plant.Send(request.name, request.xml);
            }
            host::TakeJournal();
        }
        return BytesInUse();
    };
    const double early = weighAfter(1);
    return {weighAfter(99), early};
}

Figures WeighHeapAfterDocumentTypes(const std::wstring& examples)
{
    // A DTD that declares an entity and is never closed: a reader that takes one loses memory over each.
    const std::string request = "<!DOCTYPE GetSubFolders [<!ENTITY e 'x'>";
    const Plant plant(examples);
    const auto weighAfter = [&](int count) {
        for (int index = 0; index < count; ++index)
            plant.SendRefused("GetSubFolders", request);
        host::TakeJournal();
        return BytesInUse();
    };
    const double early = weighAfter(1000);
    return {weighAfter(20'000), early};
}

} // namespace bench
