#pragma once

#include "dataservices/kestrova/main.h"

// Visits the folders that have no parent, in the order of the host's instances.
void ForEachTopFolder(KMComException& status, const Main& main, FunctionRef<void(KMObject* folder)> visit);
