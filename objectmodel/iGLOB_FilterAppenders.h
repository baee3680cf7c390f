// The per-filter builders behind GLOB_AppendFilter. Each takes the chain so far (owned; deleted
// when building fails) and returns the extended chain.
#pragma once

#include "FILT_Filter.h"
#include "GLIB_String.h"

#include <cstdint>

class GLOB_Object;

FILT_Filter* iGLOB_AppendCCITTFaxDecode(const GLOB_Object& params, FILT_Filter* chain);
FILT_Filter* iGLOB_AppendCCITTFaxEncode(const GLOB_Object& params, FILT_Filter* chain);
FILT_Filter* iGLOB_AppendDCTDecode(const GLOB_Object& params, FILT_Filter* chain);
FILT_Filter* iGLOB_AppendDCTEncode(const GLOB_Object& params, FILT_Filter* chain);
FILT_Filter* iGLOB_AppendFlateDecode(const GLOB_Object& params, FILT_Filter* chain);
FILT_Filter* iGLOB_AppendFlateEncode(const GLOB_Object& params, FILT_Filter* chain);
// Joins filter behind chain; both are deleted when that fails.
FILT_Filter* iGLOB_Concat(FILT_Filter* chain, FILT_Filter* filter);

// The chain builder's shape and range errors.
const uint32_t GLOB_ErrFilterParams = 1151010;
[[noreturn]] void iGLOB_FilterError(uint32_t code, const GLIB_OStringStream& text, int line);
