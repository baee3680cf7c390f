/*
 * Inflates a zlib-wrapped stream by reading the two-byte header and the four-byte Adler-32 trailer
 * itself and passing only the raw deflate blocks to zlib. Inflate moves m_mode from HEADER through
 * BLOCKS to CHECK. Along the way, Gather collects header and trailer bytes in m_gathered across
 * calls, and InflateBlocks adds every output byte to m_adler. Init must come before Inflate and
 * may be called again, since it first ends any earlier stream.
 */
#include "FILT_ZlibInflater.h"

#include <cstring>

namespace {

constexpr int kDeflated = 8;
constexpr int kLargestWindowBits = 15;
constexpr int kPresetDictionary = 0x20;

} // namespace

const char* FILT_ZlibErrorText(int result) {
    switch (result) {
    case FILT_Z_MISSING_CHECK:
        return "stream end - some missing check bytes";
    case FILT_Z_CHECK_MISMATCH:
        return "stream end - check bytes not matched";
    default:
        // Only results within zlib's own range reach zError; any other unknown result gets empty
        // text.
        return result >= Z_VERSION_ERROR && result <= Z_NEED_DICT ? zError(result) : "";
    }
}

FILT_ZlibInflater::FILT_ZlibInflater()
    : m_stream(), m_initialized(false), m_mode(HEADER), m_gathered(), m_gatheredCount(0),
      m_adler(0) {}

FILT_ZlibInflater::~FILT_ZlibInflater() {
    End();
}

int FILT_ZlibInflater::Init() {
    End();
    std::memset(&m_stream, 0, sizeof m_stream);
    // Negative window bits tell zlib to expect raw deflate data with no header or trailer, with a
    // window of up to 32K.
    const int result = inflateInit2(&m_stream, -kLargestWindowBits);
    m_initialized = result == Z_OK;
    m_mode = HEADER;
    m_gatheredCount = 0;
    m_adler = adler32(0L, Z_NULL, 0);
    return result;
}

void FILT_ZlibInflater::End() {
    if (m_initialized) {
        inflateEnd(&m_stream);
        m_initialized = false;
    }
}

int FILT_ZlibInflater::Fail(const char* message, int result) {
    m_mode = BAD;
    m_stream.msg = const_cast<char*>(message);
    return result;
}

bool FILT_ZlibInflater::Gather(unsigned char* bytes, unsigned int wanted, bool& progress) {
    // m_gatheredCount survives between calls, so a header split over two input buffers is finished
    // by the next call; callers zero it before each new field.
    while (m_gatheredCount < wanted && m_stream.avail_in > 0) {
        bytes[m_gatheredCount++] = *m_stream.next_in++;
        --m_stream.avail_in;
        ++m_stream.total_in;
        progress = true;
    }
    return m_gatheredCount == wanted;
}

int FILT_ZlibInflater::Inflate() {
    bool progress = false;
    for (;;) {
        switch (m_mode) {
        case HEADER:
            if (!Gather(m_gathered, 2, progress)) {
                // Z_BUF_ERROR comes back only when this call took no byte at all, so the caller
                // can tell a stall from progress.
                return progress ? Z_OK : Z_BUF_ERROR;
            }
            if (const int result = ReadHeader(); result != Z_OK) {
                return result;
            }
            break;
        case DICTIONARY_ID:
            if (!Gather(m_gathered, 4, progress)) {
                return progress ? Z_OK : Z_BUF_ERROR;
            }
            m_mode = NEED_DICTIONARY;
            // Z_NEED_DICT is returned once; the next call fails with "need dictionary".
            return Z_NEED_DICT;
        case NEED_DICTIONARY:
            return Fail("need dictionary", Z_STREAM_ERROR);
        case BLOCKS:
            if (const int result = InflateBlocks(progress); result != Z_STREAM_END) {
                return result;
            }
            // The trailer is read in the same call, right after the last block.
            m_mode = CHECK;
            m_gatheredCount = 0;
            break;
        case CHECK:
            return ReadCheck();
        case DONE:
            return Z_STREAM_END;
        case CHECK_MISMATCH:
            return FILT_Z_CHECK_MISMATCH;
        case BAD:
        default:
            return Z_DATA_ERROR;
        }
    }
}

int FILT_ZlibInflater::ReadHeader() {
    const unsigned int method = m_gathered[0];
    const unsigned int flags = m_gathered[1];
    if ((method & 0x0F) != kDeflated) {
        return Fail("unknown compression method", Z_DATA_ERROR);
    }
    if (static_cast<int>(method >> 4) + 8 > kLargestWindowBits) {
        return Fail("invalid window size", Z_DATA_ERROR);
    }
    // Example: 0x78 0x9C passes, since it is deflate with a 32K window and 0x789C is 996 times 31;
    // it has no preset dictionary bit.
    if ((method * 256 + flags) % 31 != 0) {
        return Fail("incorrect header check", Z_DATA_ERROR);
    }
    m_gatheredCount = 0;
    m_mode = (flags & kPresetDictionary) != 0 ? DICTIONARY_ID : BLOCKS;
    return Z_OK;
}

int FILT_ZlibInflater::InflateBlocks(bool& progress) {
    Bytef* const outStart = m_stream.next_out;
    const uInt inBefore = m_stream.avail_in;
    const int result = inflate(&m_stream, Z_NO_FLUSH);
    const uInt produced = static_cast<uInt>(m_stream.next_out - outStart);
    if (produced > 0) {
        m_adler = adler32(m_adler, outStart, produced);
    }
    if (produced > 0 || m_stream.avail_in != inBefore) {
        progress = true;
    }
    switch (result) {
    case Z_STREAM_END:
        return Z_STREAM_END;
    case Z_OK:
        return Z_OK;
    case Z_BUF_ERROR:
        // Z_BUF_ERROR becomes Z_OK when this call moved any byte, header bytes included.
        return progress ? Z_OK : Z_BUF_ERROR;
    default:
        m_mode = BAD;
        return result;
    }
}

// The trailer, most significant byte first; when the input runs out the stream ends here.
int FILT_ZlibInflater::ReadCheck() {
    bool progress = false;
    // Only the trailer bytes in this call's input count: with 2 of the 4 there, the stream ends
    // with FILT_Z_MISSING_CHECK, and later calls give Z_STREAM_END.
    if (!Gather(m_gathered, 4, progress)) {
        m_mode = DONE;
        return FILT_Z_MISSING_CHECK;
    }
    const uLong check = (uLong(m_gathered[0]) << 24) | (uLong(m_gathered[1]) << 16) |
                        (uLong(m_gathered[2]) << 8) | uLong(m_gathered[3]);
    if (check != m_adler) {
        // The mismatch sticks: later calls return FILT_Z_CHECK_MISMATCH again.
        m_mode = CHECK_MISMATCH;
        m_stream.msg = const_cast<char*>("incorrect data check");
        return FILT_Z_CHECK_MISMATCH;
    }
    m_mode = DONE;
    return Z_STREAM_END;
}
