// The case-folding table: one entry per code unit that folds (two for the units with both a full
// and a simple folding, the full one first), ordered by code unit.
#pragma once

#include <cstddef>
#include <cstdint>

struct iGLIB_CaseFoldingEntry {
    uint16_t code;
    uint16_t length;
    uint16_t replacement[3];
};

extern const iGLIB_CaseFoldingEntry iGLIB_CaseFoldingTable[];
extern const size_t iGLIB_CaseFoldingTableSize;
