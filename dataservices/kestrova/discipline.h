// Work by disciplines: the workspace's switch, the user's discipline, and the discipline that owns an object.
// A setting or a user that the host cannot supply counts as absent.
#pragma once

#include "globalinclude/comtypes.h"
#include "hostapi/hostapi.h"

// The setting "IDWF". Filters and releases need it On, while the access rule is lifted only when it is Off.
enum class DisciplineSetting { On, Off, Unset };

DisciplineSetting GetDisciplineSetting(KMHostContext* context);

Bstr GetUserDiscipline(KMHostContext* context);

// Null when the object has no such attribute, or no value in it.
Bstr GetOwningDiscipline(KMObject* object);
