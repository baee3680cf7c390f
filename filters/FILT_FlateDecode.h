// Decoder of the Flate encoding (a zlib stream). A missing, cut or wrong Adler-32 trailer ends the
// stream like a good one; so do data that end without a final block once they gave some output
// (with a warning in Message()).
#pragma once

#include "FILT_ZlibInflater.h"
#include "FILT_ZlibStreamFilter.h"

class FILT_FlateDecode : public FILT_ZlibStreamFilter {
public:
    FILT_FlateDecode();
    ~FILT_FlateDecode() override;

    const char* Name() const override;

private:
    int Open() override;
    void Close() override;
    z_stream& Stream() override;
    int Run(bool finishing) override;
    // Empty input decodes to nothing.
    bool EndsWithoutStream(const FILT_FilterBuffer& inBuf) const override;
    // Data that end without a final block end the stream after what they gave.
    bool AcceptsCutShortStream() const override;

    FILT_ZlibInflater m_inflater;
};
