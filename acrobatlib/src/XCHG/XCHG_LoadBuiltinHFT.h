// Binds one host function table by name, asking for the newest generation's version first.
#pragma once

#include "HostTables.h"
#include "HostTypes.h"

// index is the column of XCHG_HFTVersionTable. Stores the version asked for last. True when the
// host grants the table, or when a generation does not use it (the table is then left as it
// is). A refused look-up leaves the table as it was on the Mac and stores null on Windows.
ASBool XCHG_LoadBuiltinHFT(int index, const char* name, HFT* tableOut,
                           HostTableVersion* versionOut);
