/*
 * Supplies the zlib stream filter base with hooks that open, run and close a zlib deflate stream
 * at level 1, the fastest compression.
 */
#include "FILT_FlateEncode.h"

#include <cstring>

FILT_FlateEncode::FILT_FlateEncode()
    : FILT_ZlibStreamFilter("delfateInit", "FILT_FlateEncode encountered a zlib error (%d): %s",
                            1130013),
      m_stream(), m_level(1) {}

FILT_FlateEncode::~FILT_FlateEncode() {
    ReleaseIfRequired();
}

const char* FILT_FlateEncode::Name() const {
    return "FILT_FlateEncode";
}

int FILT_FlateEncode::Open() {
    // zlib reads zalloc, zfree and opaque at init, and zeroed they select its default allocator.
    std::memset(&m_stream, 0, sizeof m_stream);
    return deflateInit(&m_stream, m_level);
}

void FILT_FlateEncode::Close() {
    deflateEnd(&m_stream);
}

z_stream& FILT_FlateEncode::Stream() {
    return m_stream;
}

int FILT_FlateEncode::Run(bool finishing) {
    return deflate(&m_stream, finishing ? Z_FINISH : Z_NO_FLUSH);
}
