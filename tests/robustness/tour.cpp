/*
 * Reads the example requests and the workspace from disk, once each, on first use. A heading in
 * the request file divides those that only read from those that change the workspace.
 */
#include "tests/robustness/tour.h"

#include "host/text.h"
#include "tests/support/workspaces.h"

namespace test {
namespace {

std::vector<TourRequest> ReadTour()
{
    const std::string text = host::ReadTextFile(ExamplePath(L"tour.txt"));
    const size_t divide = text.find("# Requests that change the workspace");

    std::vector<TourRequest> tour;
    for (const host::Request& request : host::ParseRequests(text.substr(0, divide)))
        tour.push_back({request, true});
    // Without the heading, divide is npos and substr throws std::out_of_range here.
    for (const host::Request& request : host::ParseRequests(text.substr(divide)))
        tour.push_back({request, false});
    return tour;
}

} // namespace

const std::vector<TourRequest>& Tour()
{
    static const std::vector<TourRequest> tour = ReadTour();
    return tour;
}

const std::string& ExampleWorkspace()
{
    static const std::string workspace = host::ReadTextFile(ExamplePath(L"workspace.xml"));
    return workspace;
}

} // namespace test
