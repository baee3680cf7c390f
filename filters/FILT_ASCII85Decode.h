// Decoder of the ASCII base-85 encoding: five characters '!' to 'u' give four bytes, 'z' gives
// four zero bytes, "~>" ends the data.
#pragma once

#include "FILT_Filter.h"

#include <cstdint>

class FILT_ASCII85Decode : public FILT_Filter {
public:
    FILT_ASCII85Decode();

    void Reset();
    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    // A group is written whole.
    unsigned int MinOutputBufferSize() const override { return 4; }

    // Per byte: its digit 0 to 84, or -1 illegal, -2 white space, -3 'z', -4 '~'.
    static const signed char m_digitVal[256];
    // 85^4 down to 1.
    static const uint32_t m_multiplier[5];

private:
    enum State { DECODING = 0, TILDE_READ = 1, DONE = 2, ERROR = 3 };
    enum { GROUP_COMPLETE = 5 };

    void DecodeWholeGroups(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);
    // Returns false when the group is left incomplete because of the '~'.
    bool ReadGroup(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);
    void WritePartialTuple(FILT_FilterBuffer& outBuf);
    void StartGroup();
    [[noreturn]] void Fail(const char* text, const FILT_FilterBuffer& inBuf, int line);

    int m_nextMultiplier; // index into m_multiplier of the next digit's place value
    uint32_t m_tupleValue;
    int m_state;
};
