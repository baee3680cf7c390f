// Wrappers of the host's Cos table that the system calls by name. A Cos object is passed and
// handed back whole, both words, and never looked into.
#pragma once

#include "HostTypes.h"

#include <cstdint>

int32_t PDFL_CosObjGetType(OPAQUE_64_BITS object);
CosDoc* PDFL_CosObjGetDoc(OPAQUE_64_BITS object);
OPAQUE_64_BITS PDFL_CosNewFixed(CosDoc* document, ASBool indirect, ASFixed value);
OPAQUE_64_BITS PDFL_CosNewString(CosDoc* document, ASBool indirect, const char* text,
                                 int32_t length);
OPAQUE_64_BITS PDFL_CosNewArray(CosDoc* document, ASBool indirect, int32_t expectedEntries);
OPAQUE_64_BITS PDFL_CosNewDict(CosDoc* document, ASBool indirect, int32_t expectedEntries);
int32_t PDFL_CosIntegerValue(OPAQUE_64_BITS object);
ASFixed PDFL_CosFixedValue(OPAQUE_64_BITS object);
OPAQUE_64_BITS PDFL_CosDictGet(OPAQUE_64_BITS dictionary, ASAtom key);
void PDFL_CosDictPut(OPAQUE_64_BITS dictionary, ASAtom key, OPAQUE_64_BITS value);
ASBool PDFL_CosDictKnown(OPAQUE_64_BITS dictionary, ASAtom key);
OPAQUE_64_BITS PDFL_CosArrayGet(OPAQUE_64_BITS array, int32_t index);
void PDFL_CosArrayPut(OPAQUE_64_BITS array, int32_t index, OPAQUE_64_BITS value);
int32_t PDFL_CosArrayLength(OPAQUE_64_BITS array);
OPAQUE_64_BITS PDFL_CosDocGetRoot(CosDoc* document);
