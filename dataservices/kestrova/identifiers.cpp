// Defines the identifiers that the generated header declares.
#include "com/platform.h"

#include <initguid.h>

#include <kestrova_i.h>
