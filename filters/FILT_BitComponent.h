// A cursor over components of 1, 2, 4 or 8 bits packed into bytes, most significant bits first.
#pragma once

// The low n bits set, for n = 0 to 8.
extern const unsigned char FILT_g8BitRightMask[9];

class FILT_BitComponent {
public:
    FILT_BitComponent(unsigned char* data, unsigned int bits);

    unsigned char Get();
    // Stores the value's low bits at the next position, keeping the byte's other bits.
    void Put(unsigned char value);

private:
    unsigned char* m_ptr;
    unsigned int m_index; // position within *m_ptr, 0 = highest bits
    unsigned int m_perByte;
    unsigned char m_masks[8];
    unsigned char m_shifts[8];
};
