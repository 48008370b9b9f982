// OLE DB's error records, with the public identifier that MinGW-w64 does not supply.
#pragma once

#include "com/platform.h"

#include <oledb.h>

__CRT_UUID_DECL(IErrorRecords, 0x0c733a67, 0x2a1c, 0x11ce, 0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d)
