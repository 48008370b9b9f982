// The small plant that the tests of properties, units and editing work on.
#pragma once

#include "tests/support/service.h"

namespace test::plant {

// A user of the discipline Process, who holds these privileges.
std::string User(const std::string& privileges = {});

// Pump 10 has a value of every type, and the cases Base and Winter. It owns the parts 20 (its Motor), 21 and 22 (its
// Parts), and refers to 23 and 24 (its Spares). Pump 11 has no values, and only the case Base. Pump 12 is filed in
// a retrievable folder, so that the access rule refuses it; it owns part 25. Nothing has the id 99.
std::string Plant();

// The calls whose text contains this.
Strings CallsWith(const Strings& calls, std::string_view text);

// While one of these calls fails the request does, with that call's error. Each is tried on a new workspace.
void ExpectFailuresPassedOn(const std::string& workspace, const std::string& name, const std::string& request,
                            const Strings& calls);

// The request succeeds although one of these calls fails.
void ExpectFailuresIgnored(const std::string& workspace, const std::string& name, const std::string& request,
                           const Strings& calls);

inline const host::Fault fault = {HRESULT_FROM_WIN32(ERROR_BUSY), "The host is busy"};
inline const std::string itemIsGone = NoLongerExists("This item");
inline const std::string notYours = "Only objects owned by your discipline can be modified.";

} // namespace test::plant
