// Filter chains from a stream's Filter and DecodeParms entries: decoders in the order of the
// entry, or the matching encoders in reverse order.
#pragma once

#include "FILT_Filter.h"
#include "GLOB_Name.h"

class GLOB_Object;

enum GLOB_FilterType { GLOB_FilterEncode = 0, GLOB_FilterDecode = 1 };

// Null when the stream has no filter; the chain belongs to the caller. Wrong shapes or values of
// the entries throw 1151006, 1151007, 1151008, 1151009 or 1151010 and build nothing.
FILT_Filter* GLOB_MakeFilterChain(const GLOB_Object& filterSpec, const GLOB_Object& decodeParams,
                                  GLOB_FilterType type);
// Appends the filter of one name behind the chain (which may be null and passes into the
// result, or is deleted when building fails).
FILT_Filter* GLOB_AppendFilter(FILT_Filter* chain, const GLOB_Name& filterName,
                               const GLOB_Object& params, GLOB_FilterType type);
