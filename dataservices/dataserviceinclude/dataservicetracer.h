#pragma once

#include "hostapi/hostapi.h"

// Sets the tracer's threshold, and sends its text to the host's journal, as the host's settings ask.
// Only the first call in the process does anything, even if it finds no settings.
void ApplyTraceSettings(KMHostContext& context);
