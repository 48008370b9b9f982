// The Windows and COM headers. Everything reaches them through this file, so that the macros below are
// undone before any interface is declared.
#pragma once

#include <windows.h>

#undef GetClassInfo
#undef GetClassName
#undef GetObject

#include <ocidl.h>
#include <ole2.h>
