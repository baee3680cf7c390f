/*
 * Keeps and writes the short texts that the ASCII encoders put out.
 */
#include "FILT_EncoderText.h"

#include "FILT_FilterBuffer.h"

#include <algorithm>
#include <cstring>

void FILT_CopyEncoderText(char (&dst)[FILT_ENCODER_TEXT_SIZE], const char* src) {
    size_t length = 0;
    if (src != nullptr) {
        // Longer texts are cut: a 12-character src keeps its first 9, leaving the last byte for
        // the terminator.
        length = std::min<size_t>(std::strlen(src), FILT_ENCODER_TEXT_SIZE - 1);
        std::memcpy(dst, src, length);
    }
    dst[length] = '\0';
}

// Writes without its terminator and with no room check.
void FILT_WriteEncoderText(FILT_FilterBuffer& outBuf, const char* text) {
    const unsigned int length = FILT_EncoderTextLength(text);
    std::memcpy(outBuf.PutPtr(), text, length);
    outBuf.Produce(length);
}

unsigned int FILT_EncoderTextLength(const char* text) {
    return static_cast<unsigned int>(std::strlen(text));
}
