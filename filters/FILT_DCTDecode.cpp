/*
 * Decodes JPEG data with libjpeg a step at a time across calls to ProcessBytes. ProcessBytes moves
 * through NEW, HEADER, GATHER (arithmetic coding only), STARTING, LINES and DONE, or to FAILED
 * after an error. Before each libjpeg call, Feed points the source manager either straight at
 * inBuf or at bytes copied into m_inData. After the call, Settle consumes what libjpeg used and,
 * on suspension, keeps the rest for the next call. Decoded lines reach outBuf through m_rowWriter,
 * which also carries a line that straddles two output buffers.
 */
#include "FILT_DCTDecode.h"

#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

#include <algorithm>
#include <cstring>
#include <jerror.h>

namespace {

const char* const kFile = "FILT_DCTDecode";
constexpr unsigned long kDecoderError = 1130009;
constexpr unsigned char kEndOfImage[2] = {0xFF, 0xD9};
// Once the input has ended, up to this many end-of-image markers are appended after copied data,
// and the fill callback hands out kEndMarkers at most this many times.
constexpr int kEndMarkersAtEnd = 4;
// What libjpeg reads once the data have ended.
constexpr unsigned char kEndMarkers[] = {0xFF, 0xD9, 0xFF, 0xD9, 0xFF, 0xD9, 0xFF, 0xD9};

} // namespace

FILT_DCTDecode::FILT_DCTDecode()
    : m_jpegCreated(false), m_cinfo(), m_inData(kInitialInputSize), m_srcMgr(), m_skipPending(0),
      m_lines(), m_linesWanted(0), m_used(0), m_copied(0), m_suspended(false), m_source(COPIED),
      m_inPlaceBytes(0), m_inputEnded(false), m_onEndMarkers(false), m_endMarkerFills(0),
      m_state(NEW) {}

FILT_DCTDecode::~FILT_DCTDecode() {
    if (m_jpegCreated) {
        jpeg_destroy(reinterpret_cast<j_common_ptr>(&m_cinfo));
    }
}

const char* FILT_DCTDecode::Name() const {
    return "FILT_DCTDecode";
}

// FAILED is set before throwing so that any later ProcessBytes call throws at once.
void FILT_DCTDecode::Fail(const char* text, int line) {
    m_state = FAILED;
    throw GLIB_Exception(kDecoderError, text, kFile, line);
}

// A libjpeg error makes the decoder FAILED. ThrowJpegError then destroys the libjpeg object and
// throws its message.
void FILT_DCTDecode::Run(int (*call)(void* filter), int* result) {
    if (!Guarded(call, result)) {
        m_state = FAILED;
        ThrowJpegError(reinterpret_cast<j_common_ptr>(&m_cinfo), kDecoderError, __LINE__);
    }
}

// The handler is installed before jpeg_CreateDecompress so that a failure there also returns
// through Guarded. libjpeg's create keeps err and client_data while it clears the rest of the
// object.
void FILT_DCTDecode::Initialize() {
    if (m_jpegCreated) {
        jpeg_destroy(reinterpret_cast<j_common_ptr>(&m_cinfo));
        m_jpegCreated = false;
    }
    std::memset(&m_cinfo, 0, sizeof m_cinfo);
    InstallErrorHandler(reinterpret_cast<j_common_ptr>(&m_cinfo));
    Run(+[](void* filter) {
        FILT_DCTDecode* self = static_cast<FILT_DCTDecode*>(filter);
        jpeg_CreateDecompress(&self->m_cinfo, JPEG_LIB_VERSION, sizeof self->m_cinfo);
        return 0;
    });
    m_jpegCreated = true;
    m_cinfo.mem->max_memory_to_use = kMaxMemory;
    m_srcMgr.init_source = SourceMgrInit;
    m_srcMgr.fill_input_buffer = SourceMgrFillInputBuffer;
    m_srcMgr.skip_input_data = SourceMgrSkipInputData;
    m_srcMgr.resync_to_restart = jpeg_resync_to_restart;
    m_srcMgr.term_source = SourceMgrTerm;
    m_srcMgr.next_input_byte = nullptr;
    m_srcMgr.bytes_in_buffer = 0;
    m_cinfo.src = &m_srcMgr;
    m_inData.Empty();
    m_skipPending = 0;
    m_source = COPIED;
    m_inputEnded = false;
    m_onEndMarkers = false;
    m_endMarkerFills = 0;
    m_wholeStream.clear();
}

void FILT_DCTDecode::SourceMgrInit(j_decompress_ptr) {}

// Returning FALSE makes the pending libjpeg call suspend, giving JPEG_SUSPENDED or zero lines.
// After the input has ended, each call instead supplies four end-of-image markers, up to
// kEndMarkersAtEnd times. m_onEndMarkers then tells Settle that libjpeg no longer reads inBuf.
boolean FILT_DCTDecode::SourceMgrFillInputBuffer(j_decompress_ptr cinfo) {
    FILT_DCTDecode* self = static_cast<FILT_DCTDecode*>(cinfo->client_data);
    if (!self->m_inputEnded || self->m_endMarkerFills >= kEndMarkersAtEnd) {
        return FALSE; // suspend: the filter offers more at its next call
    }
    // The data have ended: libjpeg meets an end of image instead of waiting, and says so.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    ++self->m_endMarkerFills;
    self->m_onEndMarkers = true;
    cinfo->src->next_input_byte = kEndMarkers;
    cinfo->src->bytes_in_buffer = sizeof kEndMarkers;
    return TRUE;
}

// A skip past the bytes at hand empties them and leaves the rest in m_skipPending, which is
// applied to the next bytes loaded or gathered: skipping 100 with 30 held leaves 70 pending.
void FILT_DCTDecode::SourceMgrSkipInputData(j_decompress_ptr cinfo, long numBytes) {
    if (numBytes <= 0) {
        return;
    }
    FILT_DCTDecode* self = static_cast<FILT_DCTDecode*>(cinfo->client_data);
    jpeg_source_mgr* src = cinfo->src;
    const size_t skip = static_cast<size_t>(numBytes);
    if (skip > src->bytes_in_buffer) {
        self->m_skipPending += static_cast<unsigned int>(skip - src->bytes_in_buffer);
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
    } else {
        src->next_input_byte += skip;
        src->bytes_in_buffer -= skip;
    }
}

void FILT_DCTDecode::SourceMgrTerm(j_decompress_ptr) {}

// Moves the unread bytes to the start, tops them up from inBuf, points libjpeg at them and then
// drops any pending skip from their front.
unsigned int FILT_DCTDecode::LoadDataBuffer(FILT_FilterBuffer& inBuf) {
    const int unreadOffset = static_cast<int>(m_inData.GetPtr() - m_inData.m_start);
    m_inData.ShiftData(-unreadOffset);
    // A bounded piece per load: what libjpeg leaves unused goes back to inBuf at the end of the
    // call, so copying all of a large inBuf each time would cost more than decoding. When
    // libjpeg waits for more than it holds, the data at hand is doubled.
    const unsigned int held = m_inData.DataAvailable();
    // With a piece of P bytes and 100 held, P - 100 more are copied. After a suspension with 3P
    // held, 3P more are copied, doubling what libjpeg can see.
    unsigned int wanted = held < kLoadPiece ? kLoadPiece - held : 0;
    if (m_suspended) {
        wanted = std::max(held, kLoadPiece);
    }
    const unsigned int copy = std::min({inBuf.DataAvailable(), m_inData.SpaceRemaining(), wanted});
    std::memcpy(m_inData.PutPtr(), inBuf.GetPtr(), copy);
    m_inData.Produce(copy);
    inBuf.Consume(copy);
    m_copied += copy;
    m_srcMgr.next_input_byte = m_inData.GetPtr();
    m_srcMgr.bytes_in_buffer = m_inData.DataAvailable();
    const unsigned int skip = m_skipPending < m_srcMgr.bytes_in_buffer
                                  ? m_skipPending
                                  : static_cast<unsigned int>(m_srcMgr.bytes_in_buffer);
    m_srcMgr.next_input_byte += skip;
    m_srcMgr.bytes_in_buffer -= skip;
    m_skipPending -= skip;
    // The markers go in the free space after the data without being produced into m_inData, so
    // only bytes_in_buffer counts them. UpdateDataBuffer clamps reads that reach them.
    if (inBuf.IsAtEnd()) {
        // End-of-image markers after the data, so that libjpeg meets an end instead of waiting.
        unsigned char* room = m_inData.PutPtr();
        for (int i = 0; i < kEndMarkersAtEnd && m_inData.m_end - room >= 2; ++i) {
            std::memcpy(room, kEndOfImage, 2);
            room += 2;
            m_srcMgr.bytes_in_buffer += 2;
        }
    }
    return copy;
}

// Reads into the appended end markers are not counted as used.
unsigned int FILT_DCTDecode::UpdateDataBuffer() {
    const unsigned char* reached = m_srcMgr.next_input_byte;
    if (reached > m_inData.PutPtr()) {
        reached = m_inData.PutPtr();
    }
    const unsigned int used = static_cast<unsigned int>(reached - m_inData.GetPtr());
    m_inData.Consume(used);
    m_used += used;
    return used;
}

// With nothing held and no skip pending, libjpeg reads inBuf in place and gets its end markers
// from the fill callback. Otherwise bytes are copied into m_inData, where LoadDataBuffer appends
// the markers, so m_inputEnded stays false.
void FILT_DCTDecode::Feed(FILT_FilterBuffer& inBuf) {
    if (m_source == WHOLE) {
        return; // libjpeg goes on where it stopped
    }
    m_onEndMarkers = false;
    if (m_inData.DataAvailable() == 0 && m_skipPending == 0) {
        m_source = IN_PLACE;
        m_inPlaceBytes = inBuf.DataAvailable();
        m_inputEnded = inBuf.IsEOD();
        m_srcMgr.next_input_byte = inBuf.GetPtr();
        m_srcMgr.bytes_in_buffer = m_inPlaceBytes;
        return;
    }
    m_source = COPIED;
    m_inputEnded = false;
    LoadDataBuffer(inBuf);
}

// In place, the used bytes run from inBuf's read position to where libjpeg stopped, or are all of
// them once libjpeg is on the end markers. On suspension the rest of inBuf moves into m_inData, so
// the next Feed reads from the copy.
void FILT_DCTDecode::Settle(FILT_FilterBuffer& inBuf, bool suspended) {
    if (m_source == COPIED) {
        UpdateDataBuffer();
        return;
    }
    if (m_source != IN_PLACE) {
        return;
    }
    const unsigned int used =
        m_onEndMarkers ? m_inPlaceBytes
                       : static_cast<unsigned int>(m_srcMgr.next_input_byte - inBuf.GetPtr());
    inBuf.Consume(used);
    m_inPlaceBytes -= used;
    if (suspended && inBuf.DataAvailable() > 0) {
        Keep(inBuf.GetPtr(), inBuf.DataAvailable());
        inBuf.Consume(inBuf.DataAvailable());
        m_inPlaceBytes = 0;
    }
}

// The buffer grows to double its capacity, capped at kMaxInputSize, but never to less than it must
// hold. With capacity 4096, 1000 bytes held and 5000 to keep, 6000 are needed and the capacity
// becomes 8192. larger holds the bytes while m_inData's storage is replaced.
void FILT_DCTDecode::Keep(const unsigned char* data, unsigned int size) {
    m_inData.ShiftData(-static_cast<int>(m_inData.GetPtr() - m_inData.m_start));
    if (m_inData.SpaceRemaining() < size) {
        const unsigned int needed = m_inData.DataAvailable() + size;
        if (needed > kMaxInputSize) {
            Fail("JPEG data segment too large for the decoder's input buffer", __LINE__);
        }
        FILT_FilterBuffer larger(
            std::max(needed, std::min(m_inData.Capacity() * 2, kMaxInputSize)));
        larger.CopyFrom(m_inData);
        m_inData.SetBuffer(nullptr, larger.Capacity(), FILT_FilterBuffer::BUFFER_OWNED);
        m_inData.CopyFrom(larger);
    }
    std::memcpy(m_inData.PutPtr(), data, size);
    m_inData.Produce(size);
}

// The first call moves libjpeg's leftover bytes into m_wholeStream, up to the end that m_endFinder
// finds. It then rewinds inBuf over the bytes past that end, but only over those copied from inBuf
// in this call. Later calls append inBuf up to the end. The step suspends until the end is found
// or inBuf is at its end, and libjpeg then reads the whole stream.
bool FILT_DCTDecode::GatherWholeStream(FILT_FilterBuffer& inBuf) {
    if (m_source != WHOLE) {
        // The scan's data begin with what libjpeg left of the header's input. Bytes after the
        // end of the image that were copied from inBuf in this call go back to it.
        m_endFinder.Reset();
        const unsigned int held = m_inData.DataAvailable();
        const size_t taken = m_endFinder.Walk(m_inData.GetPtr(), held);
        m_wholeStream.assign(m_inData.GetPtr(), m_inData.GetPtr() + taken);
        const unsigned int after = held - static_cast<unsigned int>(taken);
        inBuf.SeekG(inBuf.GetOffset() - std::min(after, m_copied));
        m_inData.Empty();
        m_source = WHOLE;
    }
    if (!m_endFinder.Found()) {
        const unsigned int skip = std::min(m_skipPending, inBuf.DataAvailable());
        inBuf.Consume(skip);
        m_skipPending -= skip;
        const size_t size = m_endFinder.Walk(inBuf.GetPtr(), inBuf.DataAvailable());
        if (m_wholeStream.size() + size > kMaxWholeStream) {
            GLIB_OStringStream text;
            text << "FILT_DCTDecode: arithmetic-coded JPEG data are decoded whole, up to "
                 << static_cast<unsigned long long>(kMaxWholeStream) << " bytes; these are longer";
            Fail(text.str().c_str(), __LINE__);
        }
        m_wholeStream.insert(m_wholeStream.end(), inBuf.GetPtr(), inBuf.GetPtr() + size);
        inBuf.Consume(static_cast<unsigned int>(size));
        if (!m_endFinder.Found() && !inBuf.IsAtEnd()) {
            return false;
        }
    }
    m_srcMgr.next_input_byte = m_wholeStream.data();
    m_srcMgr.bytes_in_buffer = m_wholeStream.size();
    m_inputEnded = true;
    return true;
}

// At the end of the input nothing more can come, so the call fails. If libjpeg waits while
// m_inData is full and inBuf still has bytes, one marker segment is larger than the buffer. Its
// capacity then doubles, and the call fails past kMaxInputSize.
void FILT_DCTDecode::NeedMoreInput(FILT_FilterBuffer& inBuf, const char* where) {
    if (inBuf.IsAtEnd()) {
        GLIB_OStringStream text;
        text << "Insufficient data passed to JPEG decoder. " << where;
        Fail(text.str().c_str(), __LINE__);
    }
    if (inBuf.DataAvailable() > 0 && m_inData.SpaceRemaining() == 0) {
        // libjpeg needs one piece of data (a marker segment) larger than the buffer at hand.
        const unsigned int size = m_inData.Capacity() * 2;
        if (size > kMaxInputSize) {
            Fail("JPEG data segment too large for the decoder's input buffer", __LINE__);
        }
        FILT_FilterBuffer larger(size);
        larger.CopyFrom(m_inData);
        m_inData.SetBuffer(nullptr, size, FILT_FilterBuffer::BUFFER_OWNED);
        m_inData.CopyFrom(larger);
    }
}

// Block counts are rounded up to whole sampling units. A component 101 blocks wide at h = 2 counts
// as 102; with 50 block rows and 128-byte blocks (16-bit coefficients), it needs 652,800 bytes.
void FILT_DCTDecode::CheckFrame() {
    if (!jpeg_has_multiple_scans(&m_cinfo)) {
        return;
    }
    // libjpeg keeps every coefficient of the image until the last scan.
    unsigned long long bytes = 0;
    for (int ci = 0; ci < m_cinfo.num_components; ++ci) {
        const jpeg_component_info& component = m_cinfo.comp_info[ci];
        const unsigned long long h = static_cast<unsigned long long>(component.h_samp_factor);
        const unsigned long long v = static_cast<unsigned long long>(component.v_samp_factor);
        const unsigned long long columns = (component.width_in_blocks + h - 1) / h * h;
        const unsigned long long rows = (component.height_in_blocks + v - 1) / v * v;
        bytes += columns * rows * sizeof(JBLOCK);
    }
    if (bytes > kMaxCoefficientBytes) {
        GLIB_OStringStream text;
        text << "FILT_DCTDecode: a multi-scan frame of " << m_cinfo.image_width << " x "
             << m_cinfo.image_height << " would need " << bytes
             << " bytes of coefficients, more than " << kMaxCoefficientBytes;
        Fail(text.str().c_str(), __LINE__);
    }
}

// Without an Adobe marker, ColorTransform 0 reads three or four components as RGB or CMYK, and a
// positive value reads them as YCbCr or YCCK. A negative value keeps libjpeg's choice. These
// settings must precede jpeg_start_decompress. Each output line is image_width × num_components
// bytes.
void FILT_DCTDecode::ProcessHeader(FILT_FilterBuffer& outBuf) {
    if (!m_cinfo.saw_Adobe_marker) {
        // ColorTransform as PDF defines it, rather than libjpeg's guess.
        if (m_colorTransform == 0) {
            if (m_cinfo.num_components == 3) {
                m_cinfo.jpeg_color_space = JCS_RGB;
            } else if (m_cinfo.num_components == 4) {
                m_cinfo.jpeg_color_space = JCS_CMYK;
            }
        } else if (m_colorTransform > 0) {
            if (m_cinfo.num_components == 3) {
                m_cinfo.jpeg_color_space = JCS_YCbCr;
            } else if (m_cinfo.num_components == 4) {
                m_cinfo.jpeg_color_space = JCS_YCCK;
            }
        }
    }
    m_rowWriter.Reset(m_cinfo.image_width * static_cast<unsigned int>(m_cinfo.num_components));
    m_rowWriter.AssignNextBuffer(&outBuf);
    m_cinfo.do_fancy_upsampling = FALSE;
}

bool FILT_DCTDecode::ReadHeader(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    Feed(inBuf);
    int result = 0;
    Run(
        +[](void* filter) {
            return jpeg_read_header(&static_cast<FILT_DCTDecode*>(filter)->m_cinfo, TRUE);
        },
        &result);
    // Settle must come before NeedMoreInput, which judges how full m_inData is once the leftovers
    // are kept.
    Settle(inBuf, result == JPEG_SUSPENDED);
    if (result == JPEG_SUSPENDED) {
        NeedMoreInput(inBuf, "The data end inside the header.");
        return false;
    }
    CheckFrame();
    ProcessHeader(outBuf);
    return true;
}

// For a multi-scan image libjpeg reads all the scans here, so this step may suspend over many
// calls.
bool FILT_DCTDecode::StartDecompress(FILT_FilterBuffer& inBuf) {
    Feed(inBuf);
    int result = 0;
    Run(
        +[](void* filter) {
            return static_cast<int>(
                jpeg_start_decompress(&static_cast<FILT_DCTDecode*>(filter)->m_cinfo));
        },
        &result);
    Settle(inBuf, !result);
    if (!result) {
        NeedMoreInput(inBuf, "The data end before the first line.");
        return false;
    }
    return true;
}

// Sets m_lines to the next output lines and returns false when this read must not happen. A line
// straddling outBuf is read alone, and only as the call's first read. Under 2:1 vertical sampling,
// a count that would end inside a pair loses one line: at scanline 4 with room for 3, only 2 are
// read. A lone line that splits a pair is read only first.
bool FILT_DCTDecode::PointLines(bool firstRead) {
    const unsigned int left = m_cinfo.output_height - m_cinfo.output_scanline;
    if (m_rowWriter.UseSpanningTupleBuffer()) {
        if (!firstRead) {
            return false;
        }
        m_lines[0] = m_rowWriter.PutPtr();
        m_linesWanted = 1;
        return true;
    }
    unsigned int lines = std::min({m_rowWriter.ContigTuplesRemaining(), left, kMaxLinesPerRead});
    // libjpeg makes a pair of lines at once under 2:1 vertical sampling and, for a read that ends
    // inside a pair, makes the second line aside to copy it out at the next read.
    const bool splitsPair = m_cinfo.max_v_samp_factor == 2 && lines < left &&
                            (m_cinfo.output_scanline + lines) % 2 == 1;
    if (splitsPair && lines > 1) {
        --lines;
    } else if (splitsPair && !firstRead) {
        return false;
    }
    unsigned char* const first = m_rowWriter.PutPtr();
    const size_t lineBytes = m_rowWriter.m_tupleSize;
    for (unsigned int i = 0; i < lines; ++i) {
        m_lines[i] = first + i * lineBytes;
    }
    m_linesWanted = lines;
    return true;
}

// Returns true only when outBuf has no room for another line; a suspension sets suspended and
// returns false.
bool FILT_DCTDecode::ReadLines(FILT_FilterBuffer& inBuf, bool& suspended) {
    Feed(inBuf);
    suspended = false;
    bool firstRead = true;
    while (m_rowWriter.ContigTuplesRemaining() >= 1 &&
           m_cinfo.output_scanline < m_cinfo.output_height && PointLines(firstRead)) {
        firstRead = false;
        int lines = 0;
        Run(
            +[](void* filter) {
                FILT_DCTDecode* self = static_cast<FILT_DCTDecode*>(filter);
                return static_cast<int>(
                    jpeg_read_scanlines(&self->m_cinfo, self->m_lines, self->m_linesWanted));
            },
            &lines);
        if (lines == 0) {
            suspended = true;
            break;
        }
        m_rowWriter.AddTuples(static_cast<unsigned int>(lines));
    }
    if (m_cinfo.output_scanline >= m_cinfo.output_height) {
        int finished = 0;
        Run(
            +[](void* filter) {
                return static_cast<int>(
                    jpeg_finish_decompress(&static_cast<FILT_DCTDecode*>(filter)->m_cinfo));
            },
            &finished);
        // jpeg_finish_decompress reads on to the end-of-image marker; at the end of the input, the
        // marker is not waited for.
        suspended = !finished && !inBuf.IsAtEnd(); // the end-of-image marker is still to come
        Settle(inBuf, suspended);
        if (suspended) {
            return false;
        }
        // An end-of-image marker held right after what libjpeg used is counted as used, so
        // HandBackUnusedInput does not return it to inBuf.
        if (m_source == COPIED && m_inData.DataAvailable() >= 2 &&
            std::memcmp(m_inData.GetPtr(), kEndOfImage, 2) == 0) {
            m_inData.Consume(2);
            m_used += 2;
        }
        std::vector<unsigned char>().swap(m_wholeStream);
        m_state = DONE;
        return false;
    }
    Settle(inBuf, suspended);
    if (suspended) {
        if (inBuf.IsAtEnd()) {
            GLIB_OStringStream text;
            text << "Insufficient data passed to JPEG decoder. "
                 << "Expecting " << m_cinfo.output_height
                 << " lines, decoded: " << m_cinfo.output_scanline;
            Fail(text.str().c_str(), __LINE__);
        }
        NeedMoreInput(inBuf, "");
        return false;
    }
    return true; // no room for a line
}

// carried is what m_inData held when the call began, copied is what came from inBuf since, and
// used is what libjpeg took from m_inData. With carried 10, copied 100 and used 40, 30 copied
// bytes were used, inBuf rewinds 70 and m_inData empties. With carried 50 and used 20, all copied
// bytes go back and m_inData keeps the 30 unread carried ones.
void FILT_DCTDecode::HandBackUnusedInput(FILT_FilterBuffer& inBuf, unsigned int carried,
                                         unsigned int copied, unsigned int used) {
    if (used > carried) {
        const unsigned int fromThisCall = used - carried;
        const unsigned int unused = copied - (fromThisCall < copied ? fromThisCall : copied);
        inBuf.SeekG(inBuf.GetOffset() - unused);
        m_inData.Empty();
    } else {
        inBuf.SeekG(inBuf.GetOffset() - copied);
        m_inData.SeekP(m_inData.GetOffset() + (carried - used));
    }
}

void FILT_DCTDecode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    if (m_state == FAILED) {
        throw GLIB_Exception(kDecoderError, "FILT_DCTDecode: called again after an error", kFile,
                             __LINE__);
    }
    // In DONE, a call only hands out what is left of a straddling line and then sets EOD.
    if (m_state == DONE) {
        m_rowWriter.AssignNextBuffer(&outBuf); // hands out the rest of a straddling line
        if (m_rowWriter.m_spanPending == 0) {
            outBuf.SetEOD(true);
        }
        return;
    }
    if (m_state == NEW) {
        // The input buffer starts at least as large as the caller's, so it can hold a whole inBuf.
        if (m_inData.Capacity() < inBuf.Capacity()) {
            m_inData.SetBuffer(nullptr, inBuf.Capacity(), FILT_FilterBuffer::BUFFER_OWNED);
        }
        Initialize();
        m_state = HEADER;
    }
    const unsigned int carried = m_inData.DataAvailable();
    m_used = 0;
    m_copied = 0;
    m_rowWriter.AssignNextBuffer(&outBuf);
    bool suspended = false;
    bool done = false;
    while (!done && m_state != DONE) {
        switch (m_state) {
        case HEADER:
            suspended = !ReadHeader(inBuf, outBuf);
            if (!suspended) {
                m_state = m_cinfo.arith_code ? GATHER : STARTING;
            }
            break;
        case GATHER:
            suspended = !GatherWholeStream(inBuf);
            if (!suspended) {
                m_state = STARTING;
            }
            break;
        case STARTING:
            suspended = !StartDecompress(inBuf);
            if (!suspended) {
                m_state = LINES;
            }
            break;
        case LINES:
            done = ReadLines(inBuf, suspended);
            break;
        default: {
            GLIB_OStringStream text;
            text << "FILT_DCTDecode: Unknown state: " << m_state;
            GLIB_LogMessage::Log(GLIB_FATAL, text.str().c_str(), kFile, __LINE__);
            break;
        }
        }
        m_suspended = suspended;
        // A suspension with bytes still in inBuf loops again, since the step may have loaded only
        // a bounded piece or grown the buffer.
        if (suspended && inBuf.DataAvailable() == 0) {
            break; // libjpeg needs more than the caller has brought so far
        }
    }
    // On suspension the copied bytes stay in m_inData for the next call; in WHOLE mode inBuf was
    // already consumed exactly.
    if (!suspended && m_source != WHOLE) {
        HandBackUnusedInput(inBuf, carried, m_copied, m_used);
    }
    if (m_state == DONE) {
        // EOD is set now when no line straddles outBuf; otherwise it is left to the row writer
        // through m_eodAfterFlush.
        m_rowWriter.m_eodAfterFlush = true;
        if (m_rowWriter.m_spanPending == 0) {
            outBuf.SetEOD(true);
        }
    }
}
