// The process's one journal. The module keeps its sink until the process ends, so a sink depends on no workspace
// and on no static object that is destroyed before then.
#pragma once

#include "hostapi/hostapi.h"

#include <string>
#include <vector>

namespace host {

com::Ptr<KMJournalSink> MakeJournalSink();

// From now on the pieces go to standard error, and are not kept.
void EchoJournal();

// The pieces written since this was last asked, in UTF-8.
std::vector<std::string> TakeJournal();

} // namespace host
