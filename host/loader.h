#pragma once

#include "host/workspace.h"

namespace host {

// Fills an empty workspace from UTF-8 text. A Failure names the origin, the line, and what is wrong there.
void Load(Workspace& workspace, std::string_view xml, const std::wstring& origin);

} // namespace host
