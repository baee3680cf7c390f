// zlib's inflate with its own reading of the zlib header and the Adler-32 trailer: a trailer that
// is missing or cut short ends the stream with FILT_Z_MISSING_CHECK, one that does not match with
// FILT_Z_CHECK_MISMATCH, instead of an error.
#pragma once

#include <zlib.h>

enum { FILT_Z_MISSING_CHECK = -7, FILT_Z_CHECK_MISMATCH = -8 };

// zlib's text for a result, including the two results above.
const char* FILT_ZlibErrorText(int result);

class FILT_ZlibInflater {
public:
    FILT_ZlibInflater();
    FILT_ZlibInflater(const FILT_ZlibInflater&) = delete;
    FILT_ZlibInflater& operator=(const FILT_ZlibInflater&) = delete;
    ~FILT_ZlibInflater();

    // zlib's result of the initialisation.
    int Init();
    void End();

    // Inflates from m_stream's input into its output. Z_OK after progress, Z_BUF_ERROR when none
    // was possible, Z_STREAM_END after a good trailer (and on every later call), the two results
    // above, or zlib's error results (Z_DATA_ERROR for a bad header, Z_NEED_DICT for a preset
    // dictionary).
    int Inflate();

    z_stream m_stream; // raw deflate data; next_in, avail_in, next_out, avail_out are the caller's

private:
    enum Mode { HEADER, DICTIONARY_ID, NEED_DICTIONARY, BLOCKS, CHECK, DONE, BAD, CHECK_MISMATCH };

    int ReadHeader();
    int InflateBlocks(bool& progress);
    int ReadCheck();
    // Moves input bytes into `bytes` until it holds `wanted`; true when it does.
    bool Gather(unsigned char* bytes, unsigned int wanted, bool& progress);
    int Fail(const char* message, int result);

    bool m_initialized;
    Mode m_mode;
    unsigned char m_gathered[4];
    unsigned int m_gatheredCount;
    uLong m_adler;
};
