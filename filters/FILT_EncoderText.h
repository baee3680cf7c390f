// The short texts (end-of-line, end marker) that the ASCII encoders keep and write.
#pragma once

class FILT_FilterBuffer;

enum { FILT_ENCODER_TEXT_SIZE = 10 };

// Copies at most FILT_ENCODER_TEXT_SIZE - 1 characters of src (null gives the empty text).
void FILT_CopyEncoderText(char (&dst)[FILT_ENCODER_TEXT_SIZE], const char* src);

// Writes the text at outBuf's write position; the caller has checked the room.
void FILT_WriteEncoderText(FILT_FilterBuffer& outBuf, const char* text);

unsigned int FILT_EncoderTextLength(const char* text);
