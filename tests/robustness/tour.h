// The requests of examples/tour.txt, and the workspace that they are written for.
#pragma once

#include "host/commandline.h"

namespace test {

struct TourRequest : host::Request {
    bool onlyReads = false;
};

const std::vector<TourRequest>& Tour();
const std::string& ExampleWorkspace();

} // namespace test
