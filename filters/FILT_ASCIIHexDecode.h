// Decoder of the hexadecimal encoding: two digits give a byte, '>' ends the data.
#pragma once

#include "FILT_Filter.h"

class FILT_ASCIIHexDecode : public FILT_Filter {
public:
    FILT_ASCIIHexDecode();

    // writeOutput false makes a counting run: the write position advances without storing.
    void Reset(bool writeOutput);
    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;

    // Per byte: its digit 0 to 15, or -1 illegal, -2 white space, -3 '>'.
    static const signed char m_digitVal[256];

private:
    enum State { DECODING = 0, DONE = 1, ERROR = 2 };

    void DecodeWholePairs(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);
    // False when the data ended ('>') or the byte limit was reached.
    bool EmitByte(unsigned char value, FILT_FilterBuffer& outBuf);
    void Finish(FILT_FilterBuffer& outBuf);

    int m_state;
    unsigned char m_byteValue;
    int m_nibbleCount;
    bool m_writeOutput;
    unsigned int m_maxBytes; // 0: no limit
    unsigned int m_bytesDecoded;
};
