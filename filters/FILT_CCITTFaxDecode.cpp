/*
 * Drives the CCITT fax decoder as a filter. Reset checks the parameters, sizes the two
 * changing-element arrays and primes the decoding state; ProcessBytes is then called again and
 * again with an input and an output buffer. Each call runs Decode, consumes and produces what it
 * used, and deals with the end of the image. That covers trailing data, a final carriage return
 * that may be the file's line end, and, when reference lines are saved, the state handed from one
 * strip to the next. FinishLine swaps the current line array (a) with the reference array (b)
 * after every row.
 */
#include "FILT_CCITTFaxDecode.h"

#include "FILT_CCITTCodeTree.h"
#include "FILT_CCITTCodes.h"
#include "FILT_CCITTFaxInput.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

const char* const kFile = "FILT_CCITTFaxDecode";
const char* const kCoreFile = "FILT_CCITTFaxCore";
constexpr uint32_t kDecoderError = 1130008;
constexpr int kCarriageReturn = 13;
// The entries SetWhiteReferenceLine writes, indices 0 through EXTRA_RUNS.
constexpr int kWhiteLineEntries = FILT_CCITTFaxDecode::EXTRA_RUNS + 1;
} // namespace

FILT_CCITTFaxDecode::FILT_CCITTFaxDecode()
    : m_state(REFUSED), m_k(-1), m_blackIs1(false), m_endOfBlock(true), m_endOfLine(false),
      m_encodedByteAlign(false), m_rows(0), m_numColumns(0), m_capacity(0), m_paddedColumns(0),
      m_bitsLeft(0), m_codeBits(0), m_treeState(0), m_eolCount(0), m_zeroCount(0), m_horizRuns(0),
      m_tree(nullptr), m_oneDLine(false), m_kCountdown(0), m_color(1), m_aLine(nullptr),
      m_bLine(nullptr), m_a(nullptr), m_aLimit(nullptr), m_accumWidth(-1), m_refColor(0),
      m_b(nullptr), m_bSentinel(nullptr), m_generateRaster(true), m_saveRefLines(false),
      m_stripNumber(0), m_numStrips(0), m_strips(nullptr), m_totalIn(0), m_totalOut(0),
      m_rowCount(0), m_lineWords(nullptr), m_outCol(0), m_pendingError(false), m_heldByte(0),
      m_carriageReturnDropped(false) {
    m_message[0] = '\0';
    m_errorText[0] = '\0';
    // K -1, EndOfBlock, 1728 columns and raster output pass every check, so the state leaves
    // REFUSED unless the line arrays cannot be allocated.
    Reset(-1, false, false, true, false, 0, 1728, true, false, 0, 0, true);
}

FILT_CCITTFaxDecode::~FILT_CCITTFaxDecode() {
    delete[] m_aLine;
    delete[] m_bLine;
    delete[] m_lineWords;
    FreeStrips();
}

const char* FILT_CCITTFaxDecode::Name() const {
    return "FILT_CCITTFaxDecode";
}

// The text waits in m_message until the next ProcessBytes throws it; returning false lets Reset
// return this call's result directly.
bool FILT_CCITTFaxDecode::Refuse(const char* text) {
    std::snprintf(m_message, sizeof m_message, "%s", text);
    m_state = REFUSED;
    return false;
}

// Only formats into m_message, truncated to its size; callers that want it logged pass m_message
// to the log themselves.
void FILT_CCITTFaxDecode::Warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_message, sizeof m_message, format, args);
    va_end(args);
}

// The exception text names both sides and their values, as in "m_outCol <= m_paddedColumns :: 1736
// <= 1728".
void FILT_CCITTFaxDecode::Check(bool holds, const char* left, const char* op, const char* right,
                                long leftValue, long rightValue, const char* file, int line) {
    if (holds) {
        return;
    }
    GLIB_OStringStream text;
    text << left << " " << op << " " << right << " :: " << leftValue << " " << op << " "
         << rightValue;
    throw GLIB_Exception(1125003, text.str().c_str(), file, line);
}

bool FILT_CCITTFaxDecode::Reset(int K, bool EndOfLine, bool EncodedByteAlign, bool EndOfBlock,
                                bool BlackIs1, int Rows, int Columns, bool generateRaster,
                                bool saveRefLines, int stripNumber, int numStrips,
                                bool startOfImage) {
    m_k = K;
    m_endOfLine = EndOfLine;
    m_encodedByteAlign = EncodedByteAlign;
    m_endOfBlock = EndOfBlock;
    m_blackIs1 = BlackIs1;
    m_rows = Rows;
    m_numColumns = Columns;
    m_message[0] = '\0';
    // Without EndOfBlock the row count is the only way the decoder knows where the image ends.
    if (!EndOfBlock && Rows < 1) {
        return Refuse("FILT_CCittFaxDecode error : Must specify positive Rows or EndOfBlock");
    }
    if (Columns < 1 || Columns > kMaxColumns) {
        return Refuse("FILT_CCittFaxDecode error : Columns must be between 1 and 1048576");
    }
    // Clearing byte alignment here means LINE_END never drops the rest of a byte when EOLs are
    // coded.
    if (EndOfLine) {
        // The run-code trees absorb fill bits before an EOL; skipping to a byte boundary at a
        // line end could cut into the EOL's zeros.
        m_encodedByteAlign = false;
    }
    // K < 0 is pure two-dimensional, K == 0 pure one-dimensional, and K > 0 reads a tag bit at
    // each line start.
    m_state = K < 0 ? TWO_D : K == 0 ? RUN_CODE : LINE_START;
    m_oneDLine = K >= 0;
    m_kCountdown = K;
    // Rounds up to a whole byte, e.g. 1730 columns give 1736.
    m_paddedColumns = (Columns + 7) / 8 * 8;
    m_bitsLeft = 0;
    m_codeBits = 0;
    m_eolCount = 0;
    m_zeroCount = 0;
    m_horizRuns = 0;
    m_totalIn = 0;
    m_totalOut = 0;
    m_rowCount = 0;
    m_tree = nullptr;
    m_heldByte = 0;
    m_carriageReturnDropped = false;
    // The arrays only grow; a smaller Columns reuses them.
    if (Columns > m_capacity && !AllocateLines(Columns)) {
        return Refuse("FILT_CCittFaxDecode error : Out of memory");
    }
    m_color = 1;
    m_refColor = 0;
    m_a = m_aLine;
    // The current line may hold up to Columns + 1 changing elements after the start marker.
    m_aLimit = m_aLine + Columns + 1;
    m_b = m_bLine + 1;
    SetWhiteReferenceLine(m_bLine);
    m_bSentinel = m_bLine + EXTRA_RUNS;
    m_accumWidth = -1;
    // -1 marks the line start: the first run adds one more, so a white run of 5 from -1 ends at
    // column 5.
    m_aLine[0] = -1;
    m_generateRaster = generateRaster;
    m_saveRefLines = saveRefLines;
    m_stripNumber = stripNumber;
    if (saveRefLines) {
        if (numStrips > m_numStrips && !SetUpStrips(numStrips)) {
            return Refuse("FILT_CCittFaxDecode error : Out of memory");
        }
        if (stripNumber < 0 || stripNumber >= m_numStrips) {
            return Refuse("FILT_CCittFaxDecode error : Save reference lines specified, but strip "
                          "number out of range");
        }
        // A strip after the first takes the reference line and bit state that SaveStrip stored for
        // it.
        if (!startOfImage) {
            RestoreStrip();
        }
    }
    m_pendingError = false;
    m_pendingErrorText = "";
    return true;
}

// The old arrays go first, so on failure all three pointers are null and m_capacity is 0.
bool FILT_CCITTFaxDecode::AllocateLines(int columns) {
    delete[] m_aLine;
    delete[] m_bLine;
    delete[] m_lineWords;
    m_capacity = 0;
    // Room for a line that changes colour at every pixel (columns + 1 changing elements after
    // the start marker), the padding entries and the sentinel.
    const int entries = columns + 2 + EXTRA_RUNS;
    m_aLine = new (std::nothrow) int32_t[entries];
    m_bLine = new (std::nothrow) int32_t[entries];
    m_lineWords = new (std::nothrow) uint64_t[(columns + 63) / 64];
    if (m_aLine == nullptr || m_bLine == nullptr || m_lineWords == nullptr) {
        delete[] m_aLine;
        delete[] m_bLine;
        delete[] m_lineWords;
        m_aLine = nullptr;
        m_bLine = nullptr;
        m_lineWords = nullptr;
        return false;
    }
    m_capacity = columns;
    return true;
}

// As a reference this is an all-white line: b1 and b2 are found at m_numColumns, and the sentinel
// closes the array.
void FILT_CCITTFaxDecode::SetWhiteReferenceLine(int32_t* line) const {
    line[0] = 0;
    for (int i = 1; i < EXTRA_RUNS; ++i) {
        line[i] = m_numColumns;
    }
    line[EXTRA_RUNS] = RUN_LINE_SENTINEL;
}

// Slot 0 gets a white reference line for the first strip. With K == 0 no line refers to another,
// so no slots hold lines.
bool FILT_CCITTFaxDecode::SetUpStrips(int numStrips) {
    FreeStrips();
    m_strips = new (std::nothrow) StripSlot[numStrips];
    if (m_strips == nullptr) {
        return false;
    }
    m_numStrips = numStrips;
    for (int i = 0; i < numStrips; ++i) {
        m_strips[i] = StripSlot{nullptr, 0, 0, 0, 0, m_k};
    }
    if (m_k != 0) {
        m_strips[0].line = new (std::nothrow) int32_t[kWhiteLineEntries];
        if (m_strips[0].line == nullptr) {
            // The slot array is kept; m_numStrips already counts it, so FreeStrips releases it
            // later.
            return false;
        }
        SetWhiteReferenceLine(m_strips[0].line);
        m_strips[0].capacity = kWhiteLineEntries;
        m_strips[0].length = kWhiteLineEntries;
    }
    return true;
}

void FILT_CCITTFaxDecode::FreeStrips() {
    for (int i = 0; i < m_numStrips; ++i) {
        delete[] m_strips[i].line;
    }
    delete[] m_strips;
    m_strips = nullptr;
    m_numStrips = 0;
}

// A stored line is copied only when its length fits the arrays; otherwise the white reference line
// from Reset stays.
void FILT_CCITTFaxDecode::RestoreStrip() {
    const StripSlot& slot = m_strips[m_stripNumber];
    if (m_k != 0 && slot.line != nullptr && slot.length >= kWhiteLineEntries &&
        slot.length <= m_capacity + 2 + EXTRA_RUNS) {
        std::memcpy(m_bLine, slot.line, sizeof(int32_t) * slot.length);
        // The sentinel is the last stored entry.
        m_bSentinel = m_bLine + slot.length - 1;
    }
    m_bitsLeft = slot.bitsLeft;
    m_heldByte = slot.heldByte;
    if (m_k > 0) {
        m_kCountdown = slot.kCountdown;
    }
}

void FILT_CCITTFaxDecode::SaveStrip() {
    // The last strip has no successor to store for.
    if (m_stripNumber + 1 >= m_numStrips) {
        return;
    }
    StripSlot& slot = m_strips[m_stripNumber + 1];
    if (m_k != 0) {
        // Counts entries up to and including the sentinel.
        const int length = static_cast<int>(m_bSentinel - m_bLine) + 1;
        if (slot.capacity < length) {
            delete[] slot.line;
            slot.line = new (std::nothrow) int32_t[length];
            slot.capacity = slot.line == nullptr ? 0 : length;
            slot.length = 0;
            if (slot.line == nullptr) {
                throw GLIB_Exception(kDecoderError, "Out of memory", kCoreFile, __LINE__);
            }
        }
        std::memcpy(slot.line, m_bLine, sizeof(int32_t) * length);
        slot.length = length;
    }
    slot.bitsLeft = m_bitsLeft;
    slot.heldByte = m_heldByte;
    if (m_k > 0) {
        slot.kCountdown = m_kCountdown;
    }
}

// LINE_END wrote m_paddedColumns after the last changing element and the sentinel after that; both
// must still be there.
void FILT_CCITTFaxDecode::FinishLine() {
    Check(m_a[1] == m_paddedColumns, "m_a[ 1 ]", "==", "m_paddedColumns", m_a[1], m_paddedColumns,
          kFile, __LINE__);
    Check(m_a[EXTRA_RUNS] == RUN_LINE_SENTINEL, "m_a[ EXTRA_RUNS ]", "==", "RUN_LINE_SENTINEL",
          m_a[EXTRA_RUNS], RUN_LINE_SENTINEL, kFile, __LINE__);
    // As a reference line the padding stops at m_numColumns, the value Reset's white line uses.
    for (int i = 1; i < EXTRA_RUNS; ++i) {
        m_a[i] = m_numColumns;
    }
    int32_t* finished = m_aLine;
    m_aLine = m_bLine;
    m_bLine = finished;
    // m_a still points into the finished line, now the reference, so this is its sentinel.
    m_bSentinel = m_a + EXTRA_RUNS;
    m_a = m_aLine;
    m_aLimit = m_aLine + m_numColumns + 1;
    m_b = m_bLine + 1;
    m_accumWidth = -1;
    // The reference line starts with 0 and the new current line with the -1 start marker; the
    // first run is white (colour 1).
    m_aLine[0] = -1;
    m_bLine[0] = 0;
    m_color = 1;
    m_refColor = 0;
    m_eolCount = 0;
}

// The held byte and its unread bit count go to m_trailingData first. If more input may come, the
// decoder waits in TRAILING_DATA.
void FILT_CCITTFaxDecode::BeginTrailingData(const Input& in, bool endOfData) {
    m_trailingData.Start(in.current, m_bitsLeft, m_k > 0, m_eolCount > 0);
    if (!endOfData) {
        m_state = TRAILING_DATA;
        return;
    }
    // All the input is here: what follows the image stays in inBuf.
    m_trailingData.Take(in.next, in.end);
    WarnOfLeftoverData();
}

// Swallows all input; once the buffer is at its end, leftover coded data is reported and the
// filter ends.
void FILT_CCITTFaxDecode::TakeTrailingData(FILT_FilterBuffer& inBuf) {
    m_trailingData.Take(inBuf.GetPtr(), inBuf.PutPtr());
    inBuf.Consume(inBuf.DataAvailable());
    if (inBuf.IsEOD()) {
        WarnOfLeftoverData();
        m_state = ENDED;
    }
}

void FILT_CCITTFaxDecode::WarnOfLeftoverData() {
    if (!m_trailingData.HoldsCodedData()) {
        return;
    }
    Warn("The image ends after %d rows with coded data left over (%lld bytes unread)", m_rowCount,
         m_trailingData.ByteCount());
    GLIB_LogMessage::Log(GLIB_WARNING, m_message, kFile, __LINE__);
}

void FILT_CCITTFaxDecode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    if (m_state == REFUSED) {
        throw GLIB_Exception(kDecoderError, m_message, kFile, __LINE__);
    }
    if (m_state == FAILED) {
        throw GLIB_Exception(kDecoderError,
                             "FILT_CCittFaxDecode error : called again after an error", kFile,
                             __LINE__);
    }
    // A decoding error was held back because its last byte was a carriage return. Any further data
    // confirm the error; reaching the end with none means the byte was the file's line end.
    if (m_pendingError) {
        if (inBuf.DataAvailable() > 0) {
            m_pendingError = false;
            m_state = FAILED;
            GLIB_OStringStream text;
            text << m_pendingErrorText << ", offset = " << inBuf.GetOffset();
            throw GLIB_Exception(kDecoderError, text.str().c_str(), kCoreFile, __LINE__);
        }
        if (!inBuf.IsEOD()) {
            return;
        }
        m_pendingError = false;
        m_state = ENDED;
    }
    // Done once, at the end of data: the put position moves back one byte so Decode never sees the
    // carriage return.
    if (m_endOfBlock && !m_carriageReturnDropped && inBuf.IsEOD() && inBuf.DataAvailable() > 0 &&
        inBuf.PutPtr()[-1] == kCarriageReturn) {
        // A trailing carriage return is the line end of the file, not data.
        inBuf.SeekP(inBuf.GetOffset() + inBuf.DataAvailable() - 1);
        m_carriageReturnDropped = true;
    }
    if (m_state == TRAILING_DATA) {
        TakeTrailingData(inBuf);
    }
    if (m_state == ENDED) {
        outBuf.SetEOD(true);
    }
    if (m_state == ENDED || m_state == TRAILING_DATA) {
        return;
    }

    // m_heldByte carries a byte whose bits were only partly read in the last call.
    Input input{inBuf.GetPtr(), inBuf.PutPtr(), m_heldByte};
    unsigned char* const outStart = outBuf.PutPtr();
    unsigned char* out = outStart;
    const char* errorText = nullptr;
    Decode(input, out, outBuf.m_end, errorText);
    // input.next is already past the current byte, so it is counted as used; its unread bits live
    // on only in m_heldByte.
    m_heldByte = m_bitsLeft > 0 ? static_cast<unsigned char>(input.current) : 0;
    if (m_state == ENDED) {
        // Saved reference lines mean more strips follow, so nothing after the image is trailing
        // data.
        if (m_saveRefLines) {
            SaveStrip(); // the next strip's data follow
        } else {
            BeginTrailingData(input, inBuf.IsEOD());
            // The trailing data took over the held byte's unread bits.
            m_bitsLeft = 0;
        }
    }
    if (errorText != nullptr && m_endOfBlock && input.next == input.end &&
        input.current == kCarriageReturn) {
        // The byte may be the line end of the PDF file rather than data.
        if (inBuf.IsEOD()) {
            errorText = nullptr;
            m_state = ENDED;
        } else {
            m_pendingError = true;
            m_pendingErrorText = errorText;
            errorText = nullptr;
        }
    }
    const unsigned int used = static_cast<unsigned int>(input.next - inBuf.GetPtr());
    const unsigned int written = static_cast<unsigned int>(out - outStart);
    inBuf.Consume(used);
    outBuf.Produce(written);
    // This relies on the state order: states up to RUN_CONTINUED, plus LINE_START and
    // TAG_MODE_BIT, are the ones where Decode stops for more input.
    const bool waitingForInput =
        (m_state <= RUN_CONTINUED || m_state == LINE_START || m_state == TAG_MODE_BIT) &&
        errorText == nullptr && !m_pendingError;
    if (waitingForInput && inBuf.IsAtEnd()) {
        // No more data will come: a line still unfinished is dropped.
        m_state = ENDED;
        if (!m_endOfBlock && m_rowCount < m_rows) {
            Warn("The data end after %d of %d rows", m_rowCount, m_rows);
            GLIB_LogMessage::Log(GLIB_WARNING, m_message, kFile, __LINE__);
        }
    }
    if (m_state == ENDED) {
        outBuf.SetEOD(true);
    }
    m_totalIn += static_cast<int>(used);
    m_totalOut += static_cast<int>(written);
    // The error is final: FAILED makes every later call throw.
    if (errorText != nullptr) {
        m_state = FAILED;
        GLIB_OStringStream text;
        text << errorText << ", offset = " << inBuf.GetOffset();
        throw GLIB_Exception(kDecoderError, text.str().c_str(), kCoreFile, __LINE__);
    }
}
