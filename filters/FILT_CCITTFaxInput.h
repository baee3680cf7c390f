// The CCITT fax decoder's view of its input during one call.
#pragma once

#include "FILT_CCITTFaxDecode.h"

struct FILT_CCITTFaxDecode::Input {
    const unsigned char* next; // first byte not yet begun
    const unsigned char* end;
    unsigned int current; // the byte being read (its unread bits are m_bitsLeft)
};
