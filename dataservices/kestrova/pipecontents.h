#pragma once

#include "dataservices/kestrova/folderobjectwriter.h"

// Writes the FolderContents element of a pipe, whose attributes are already in the set: its terminators,
// segments, fittings and branches, each numbered by its place along the pipe.
HRESULT ProcessPipe(KMObject* pipe, ResponseWriter& out, FolderObjectWriter& objects);
