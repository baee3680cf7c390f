// What follows the end of a CCITT fax image, judged as it arrives: whether it holds coded data
// (anything but fill zeros and EOLs, and with tag bits a one right after an EOL), and how many
// whole bytes it has. A line end ("\r\n", "\n" or "\r") at the very end is the file's, not data:
// the last bytes that could be one are held back until more bytes show that they are not.
#pragma once

class FILT_CCITTTrailingData {
public:
    // Starts over with the low bitCount bits of `byte`, the rest of the image's last byte (not
    // counted). tagBits: the image's EOLs carry tag bits; afterEol: the image ended with an EOL.
    void Start(unsigned int byte, int bitCount, bool tagBits, bool afterEol);
    void Take(const unsigned char* from, const unsigned char* to);

    bool HoldsCodedData() const { return m_coded; }
    // Whole bytes taken, without those held back as a possible line end.
    long long ByteCount() const { return m_bytes; }

private:
    void Scan(unsigned int byte, int bitCount);

    int m_zeros = 0;
    bool m_tagBits = false;
    bool m_tagAllowed = false;
    bool m_coded = false;
    long long m_bytes = 0;
    unsigned char m_held[3] = {};
    int m_heldCount = 0;
};
