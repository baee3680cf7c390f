/*
 * A cursor that reads and writes packed components, one at a time. The constructor precomputes a
 * mask and a shift for each position within a byte. Get and Put then isolate or replace the bits
 * at the current position and step to the next byte after the last position.
 */
#include "FILT_BitComponent.h"

#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

const unsigned char FILT_g8BitRightMask[9] = {0x00, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};

FILT_BitComponent::FILT_BitComponent(unsigned char* data, unsigned int bits)
    : m_ptr(data), m_index(0), m_perByte(1), m_masks(), m_shifts() {
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) {
        GLIB_OStringStream message;
        message << "FILT_BitComponent only supports 1, 2, 4, and 8 bits per component, not "
                << bits;
        GLIB_LogMessage::Log(GLIB_FATAL, message.str().c_str(), "FILT_BitComponent", __LINE__);
        return;
    }
    m_perByte = 8 / bits;
    for (unsigned int i = 0; i < m_perByte; ++i) {
        // Example: 2 bits per component gives 4 per byte, with shifts 6, 4, 2, 0 and masks 0xC0,
        // 0x30, 0x0C, 0x03.
        m_shifts[i] = static_cast<unsigned char>(bits * (m_perByte - i - 1));
        m_masks[i] = static_cast<unsigned char>(FILT_g8BitRightMask[bits] << m_shifts[i]);
    }
}

unsigned char FILT_BitComponent::Get() {
    if (m_perByte == 1) {
        return *m_ptr++;
    }
    // Get moves to the next byte only at the start of the following read, whereas Put moves right
    // after filling the last position.
    if (m_index == m_perByte) {
        ++m_ptr;
        m_index = 0;
    }
    const unsigned char value =
        static_cast<unsigned char>((*m_ptr & m_masks[m_index]) >> m_shifts[m_index]);
    ++m_index;
    return value;
}

void FILT_BitComponent::Put(unsigned char value) {
    if (m_perByte == 1) {
        *m_ptr++ = value;
        return;
    }
    const unsigned char mask = m_masks[m_index];
    *m_ptr = static_cast<unsigned char>((*m_ptr & ~mask) | ((value << m_shifts[m_index]) & mask));
    if (++m_index == m_perByte) {
        ++m_ptr;
        m_index = 0;
    }
}
