// Encoder of the Flate encoding: a zlib stream at level 1.
#pragma once

#include "FILT_ZlibStreamFilter.h"

class FILT_FlateEncode : public FILT_ZlibStreamFilter {
public:
    FILT_FlateEncode();
    ~FILT_FlateEncode() override;

    const char* Name() const override;

private:
    int Open() override;
    void Close() override;
    z_stream& Stream() override;
    int Run(bool finishing) override;

    z_stream m_stream;
    int m_level;
};
