// Joining filters into chains.
#pragma once

#include "FILT_Filter.h"

// A filter that applies first and then second; both pass to the result. A null side gives the
// other. When memory runs out both are deleted before the exception leaves.
FILT_Filter* FILT_ConcatFilters(FILT_Filter* first, FILT_Filter* second);
