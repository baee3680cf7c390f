/*
 * Supplies the zlib stream filter base with hooks that open, run and close a FILT_ZlibInflater and
 * expose its z_stream.
 */
#include "FILT_FlateDecode.h"

#include "FILT_FilterBuffer.h"

FILT_FlateDecode::FILT_FlateDecode()
    : FILT_ZlibStreamFilter(
          "inflateInit", "********* FILT_FlateDecode encountered a zlib error (%d): %s", 1130012) {}

FILT_FlateDecode::~FILT_FlateDecode() {
    // Runs while m_inflater still exists, since members are destroyed only after this body.
    ReleaseIfRequired();
}

const char* FILT_FlateDecode::Name() const {
    return "FILT_FlateDecode";
}

int FILT_FlateDecode::Open() {
    return m_inflater.Init();
}

void FILT_FlateDecode::Close() {
    m_inflater.End();
}

z_stream& FILT_FlateDecode::Stream() {
    return m_inflater.m_stream;
}

// Makes the same call whether or not the input is finishing.
int FILT_FlateDecode::Run(bool /*finishing*/) {
    return m_inflater.Inflate();
}

bool FILT_FlateDecode::EndsWithoutStream(const FILT_FilterBuffer& inBuf) const {
    return inBuf.IsAtEnd();
}

bool FILT_FlateDecode::AcceptsCutShortStream() const {
    return true;
}
