// Encoder of the ASCII base-85 encoding, in lines of a set length, ending with "~>".
#pragma once

#include "FILT_LineEncoder.h"
#include "FILT_TupleBufferR.h"

class FILT_ASCII85Encode : public FILT_LineEncoder {
public:
    FILT_ASCII85Encode();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;

private:
    void EncodeGroups(unsigned int count, FILT_FilterBuffer& outBuf);
    void OutputPartialTuple(FILT_FilterBuffer& outBuf);

    FILT_TupleBufferR m_tuples;
};
