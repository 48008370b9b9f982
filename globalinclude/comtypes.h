// The three owners that the module names on almost every line.
#pragma once

#include "com/bstr.h"
#include "com/ptr.h"
#include "com/variant.h"

using com::Bstr;
using com::Ptr;
using com::Variant;
