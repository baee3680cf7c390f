// The CCITT fax decoder's view of its input during one call.
#pragma once

#include "FILT_CCITTFaxDecode.h"

struct FILT_CCITTFaxDecode::Input {
    const unsigned char* next; // first byte not yet begun
    const unsigned char* end;
    unsigned int current; // the byte being read (its unread bits are m_bitsLeft)
};

// The hot state of a two-dimensional line while the quick path reads it.
struct FILT_CCITTFaxDecode::QuickLine {
    const unsigned char* p; // the byte that holds the next unread bit
    int offset;             // bits of *p already read (0 to 7)
    int accum;
    int32_t* a;
    int32_t* aLimit;
    int32_t* b;
    int32_t* bSentinel;
    int color;
    int refColor;
};
