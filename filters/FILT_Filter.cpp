/*
 * Default for every filter: no minimum output size.
 */
#include "FILT_Filter.h"

FILT_Filter::~FILT_Filter() = default;

unsigned int FILT_Filter::MinOutputBufferSize() const {
    return 0;
}
