#pragma once

#include "host/workspace.h"

namespace host {

// A value as the Data of a workspace file, a Real as it is stored. No value gives the empty text.
std::string ToText(const Value& value);

// All that a request can change, a line for each thing: two workspaces are alike when their snapshots are.
std::string Snapshot(const Workspace& workspace);

} // namespace host
