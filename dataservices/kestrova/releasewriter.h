// The lines of the release and retrieval summaries.
#pragma once

#include "dataservices/kestrova/main.h"

void WriteReleaseItem(Main& main, const wchar_t* element, const ReleaseItem& item);
