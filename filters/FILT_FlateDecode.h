// Decoder of the Flate encoding (a zlib stream). A missing, cut or wrong Adler-32 trailer ends the
// stream like a good one.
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

    FILT_ZlibInflater m_inflater;
};
