#pragma once

#include "hostapi/hostapi.h"

#include <memory>
#include <string>

namespace host {

// The context of one request, with a new writer that appends to the output.
com::Ptr<KMQRequestContext> MakeRequestContext(std::shared_ptr<std::wstring> output);

} // namespace host
