/*
 * Turns a one-bit raster, row by row, into CCITT fax codes, resuming each call from the state kept
 * in the object. ProcessBytes drives a state machine. ScanRow turns input bytes into the coding
 * row's changing-element positions, and FinishScannedRow then picks run coding or two-dimensional
 * coding. CodeTwoDimensionally writes pass, vertical and horizontal modes against the reference
 * row, handing horizontal pairs to EmitRuns. EndRow writes EOLs, tag bits and the end-of-block
 * codes, and StartNextRow makes the finished row the next reference. Codes go out through
 * precomputed tables that place each code at the current bit offset, and the last partly filled
 * byte is carried between calls.
 */
#include "FILT_CCITTFaxEncode.h"

#include "FILT_CCITTFaxEncodeTables.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

const char* const kFile = "FILT_CCITTFaxEncode";
constexpr uint32_t kEncoderError = 1130007;
constexpr int kSentinel = -2;
constexpr int kTrailingEntries = 4; // copies of Columns after a row's last entry
// Make-up codes follow the terminating codes at index kTerminatingCodes - 1 + run / 64, so the
// 2560 code sits at offset 40 (2560 / 64).
constexpr int kMakeUp2560 = FILT_CCITTCodes::kTerminatingCodes - 1 + 40;
// Zero bytes after the last row when no end-of-block code follows it: readers that look ahead
// further than a row's codes (Ghostscript) would otherwise drop the last row.
constexpr int kEndFillBytes = 2;

// Writes one precomputed code at q: its first byte joins the bits already there.
inline unsigned char* Store(unsigned char* q, const FILT_CCITTEncodeEntry& entry) {
    // Needs four writable bytes at q. The bits after the code are zero, so the byte at the
    // returned position holds only code bits and the next code can be ORed into it; q advances by
    // the whole bytes the code completes.
    q[0] = static_cast<unsigned char>(q[0] | entry.word[0]);
    q[1] = entry.word[1];
    q[2] = entry.word[2];
    q[3] = entry.word[3];
    return q + entry.bytes;
}

} // namespace

FILT_CCITTFaxEncode::FILT_CCITTFaxEncode()
    : m_state(NOT_INITIALISED), m_blackIs1(false), m_endOfBlock(true), m_endOfLine(false),
      m_encodedByteAlign(false), m_rows(0), m_numColumns(1728), m_k(-1), m_rowsLeft(0),
      m_rowBitsLeft(0), m_runsLeft(0), m_oneDLine(false), m_kCountdown(0), m_capacity(0),
      m_partialByte(0), m_bitPos(0), m_scanHalf(0), m_color(1), m_aLine(nullptr), m_bLine(nullptr),
      m_a(nullptr), m_b(nullptr), m_savedEntry(0), m_a0(-1), m_runColor(1), m_pendingRun(-1),
      m_rowEolWritten(false), m_finishingEols(0), m_in(nullptr), m_inEnd(nullptr), m_q(nullptr),
      m_outEnd(nullptr) {
    m_message[0] = '\0';
}

FILT_CCITTFaxEncode::~FILT_CCITTFaxEncode() {
    delete[] m_aLine;
    delete[] m_bLine;
}

const char* FILT_CCITTFaxEncode::Name() const {
    return "FILT_CCITTFaxEncode";
}

void FILT_CCITTFaxEncode::Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_message, sizeof m_message, format, args);
    va_end(args);
}

void FILT_CCITTFaxEncode::Reset(int K, bool EndOfLine, bool EncodedByteAlign, bool EndOfBlock,
                                bool BlackIs1, int Rows, int Columns) {
    m_k = K;
    m_endOfLine = EndOfLine;
    m_encodedByteAlign = EncodedByteAlign;
    m_endOfBlock = EndOfBlock;
    m_blackIs1 = BlackIs1;
    m_rows = Rows;
    m_numColumns = Columns;
    // On failure Initialize leaves the state at NOT_INITIALISED, so the next ProcessBytes retries
    // it and throws its reason.
    m_state = NOT_INITIALISED;
    Initialize();
}

bool FILT_CCITTFaxEncode::Initialize() {
    m_message[0] = '\0';
    if (m_rows < 1) {
        Error("Must specify positive Rows");
        return false;
    }
    if (m_numColumns < 1 || m_numColumns > kMaxColumns) {
        Error("Columns must be between 1 and %d, not %d", kMaxColumns, m_numColumns);
        return false;
    }
    // The arrays only grow; a narrower image reuses larger ones.
    if (m_capacity < m_numColumns) {
        delete[] m_aLine;
        delete[] m_bLine;
        m_aLine = nullptr;
        m_bLine = nullptr;
        m_capacity = 0;
        // A row's last byte may add changes up to the padded width before they are cut back.
        const int entries = (m_numColumns + 7) / 8 * 8 + 8;
        // With Columns 10 each array holds 16 + 8 = 24 entries.
        m_aLine = new (std::nothrow) int32_t[entries];
        m_bLine = new (std::nothrow) int32_t[entries];
        if (m_aLine == nullptr || m_bLine == nullptr) {
            Error("Out of memory");
            return false;
        }
        m_capacity = m_numColumns;
    }
    m_partialByte = 0;
    m_bitPos = 0;
    m_rowsLeft = m_rows;
    // The first reference row is all white, its first change at Columns. The copies let b1 and b2
    // read Columns past it, and entry 0 keeps a step back from the first change inside the array.
    m_bLine[0] = 0;
    for (int i = 1; i <= kTrailingEntries; ++i) {
        m_bLine[i] = m_numColumns;
    }
    m_bLine[kTrailingEntries + 1] = kSentinel;
    // Entry 0 is the row start; entry 1 starts at zero and grows as ScanRow adds run lengths.
    m_aLine[0] = 0;
    m_aLine[1] = 0;
    m_a = m_aLine + 1;
    // A row's first run is white, which is 1 bits unless BlackIs1, so scanning starts in the half
    // of encode_seq whose runs begin with white's bit value.
    m_scanHalf = m_blackIs1 ? 0 : 256;
    m_rowBitsLeft = m_numColumns;
    m_color = 1;
    m_pendingRun = -1;
    m_rowEolWritten = false;
    m_finishingEols = 0;
    // Mixed coding, and any coding with EOLs, starts with a row end: the first EOL and tag bit.
    m_state = m_k > 0 || m_endOfLine ? ROW_END : SCANNING;
    // For K > 0, EndRow sets this before each row from the countdown.
    m_oneDLine = m_k >= 0;
    m_kCountdown = m_k;
    return true;
}

void FILT_CCITTFaxEncode::Fail(int line) {
    m_state = FAILED;
    throw GLIB_Exception(kEncoderError, m_message, kFile, line);
}

void FILT_CCITTFaxEncode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    if (m_state == NOT_INITIALISED && !Initialize()) {
        throw GLIB_Exception(kEncoderError, m_message, kFile, __LINE__);
    }
    if (m_state == DONE) {
        outBuf.SetEOD(true);
        return;
    }
    if (m_state == FAILED) {
        throw GLIB_Exception(kEncoderError,
                             "FILT_CCittFaxEncode error : called again after an error", kFile,
                             __LINE__);
    }
    // Nothing is done until kOutputMargin bytes are free, the same size MinOutputBufferSize asks
    // for.
    if (outBuf.SpaceRemaining() < kOutputMargin) {
        return;
    }
    const unsigned char* const inStart = inBuf.GetPtr();
    unsigned char* const outStart = outBuf.PutPtr();
    m_in = inStart;
    m_inEnd = inBuf.PutPtr();
    // m_q always points at the byte holding bit m_bitPos. The partly filled byte from the last
    // call was not counted as produced, so it is put back here and new codes join its bits.
    m_q = outStart;
    m_outEnd = outBuf.m_end;
    *m_q = m_partialByte;

    int failLine = 0;
    bool progress = true;
    // Each handler returns false when it needs more input or output room. An error ends the loop
    // too, but it is thrown only after the input read so far is consumed.
    while (progress && failLine == 0) {
        switch (m_state) {
        case SCANNING:
            progress = ScanRow();
            // Input running out mid-row is an error only once the input has ended.
            if (!progress && inBuf.IsEOD()) {
                Error("Insufficient data passed to CCITT encoder. Expecting %d rows, received %d",
                      m_rows, m_rows - m_rowsLeft);
                failLine = __LINE__;
            }
            break;
        case TWO_D:
            progress = CodeTwoDimensionally();
            break;
        case RUNS:
            progress = EmitRuns();
            break;
        case ROW_END:
            progress = EndRow();
            break;
        case DONE:
            progress = false;
            break;
        default:
            Error("FILT_CCittFaxEncode error : Invalid state %d encountered.", m_state);
            failLine = __LINE__;
            break;
        }
    }

    // The byte at m_q is unfinished unless m_bitPos is 0, so it is left out of the produced count
    // and kept. Example: 13 bits from offset 0 leave m_q one byte on at bit 5, with one byte
    // produced.
    m_partialByte = m_bitPos > 0 ? *m_q : 0;
    inBuf.Consume(static_cast<unsigned int>(m_in - inStart));
    if (failLine != 0) {
        Fail(failLine);
    }
    const unsigned int written = static_cast<unsigned int>(m_q - outStart);
    if (outBuf.IsEOD() && written > 0) {
        Error("FILT_CCittFaxEncode error : Trying to generate more data after EndOfData set.");
        Fail(__LINE__);
    }
    outBuf.Produce(written);
    if (m_state == DONE) {
        outBuf.SetEOD(true);
    }
}

bool FILT_CCITTFaxEncode::ScanRow() {
    while (m_in < m_inEnd) {
        const unsigned char byte = *m_in++;
        // encode_seq gives a byte's runs, given the bit value carried from the previous byte. The
        // first entry extends the current run, possibly by 0; each later one adds a changing
        // element; a 0 ends the list.
        const unsigned char* runs = encode_seq.seq[m_scanHalf + byte];
        *m_a += runs[0];
        for (int i = 1; runs[i] != 0; ++i) {
            m_a[1] = m_a[0] + runs[i];
            ++m_a;
        }
        // Example with Columns 10 and BlackIs1 false: 0xF0 gives runs 4,4 and entries 0,4,8. 0xC0
        // then starts from 0 bits with runs 0,2,6, so the entries are 0,4,8,10,16 and
        // m_rowBitsLeft is -6.
        m_rowBitsLeft -= 8;
        if (m_rowBitsLeft > 0) {
            // The next byte's first run continues with the value of this byte's last bit.
            m_scanHalf = (byte & 1) != 0 ? 256 : 0;
            continue;
        }
        FinishScannedRow();
        return true;
    }
    return false;
}

void FILT_CCITTFaxEncode::FinishScannedRow() {
    // The bits after Columns in the last byte are not part of the row.
    while (m_a > m_aLine + 1 && m_a[-1] >= m_numColumns) {
        --m_a;
    }
    *m_a = m_numColumns;
    // In the example 16 and 10 are trimmed, the end 10 is stored again, and 0,4,8,10 gives 3 runs:
    // 4, 4 and 2.
    const int runs = static_cast<int>(m_a - m_aLine);
    // These copies let b1, b2, a1 and a2 read Columns past a row's last change.
    for (int i = 1; i <= kTrailingEntries; ++i) {
        m_a[i] = m_numColumns;
    }
    m_a[kTrailingEntries + 1] = kSentinel;
    m_a = m_aLine + 1;
    m_runColor = m_color;
    // A two-dimensional row starts with the imaginary a0 at -1 on white and b at the reference
    // row's first change; a one-dimensional row goes straight to run codes, starting white.
    if (m_k < 0 || (m_k > 0 && !m_oneDLine)) {
        m_a0 = -1;
        m_color = 1;
        m_runColor = 1;
        m_b = m_bLine + 1;
        m_state = TWO_D;
    } else {
        m_runsLeft = runs;
        m_state = RUNS;
    }
}

void FILT_CCITTFaxEncode::CountRowDone() {
    --m_rowsLeft;
    // For K > 0 the countdown runs K, K-1, ..., 1 and wraps back to K. EndRow makes a row
    // one-dimensional when the countdown equals K, so K = 2 codes rows 1D, 2D, 1D, 2D.
    if (m_k > 0 && --m_kCountdown == 0) {
        m_kCountdown = m_k;
    }
}

bool FILT_CCITTFaxEncode::CodeTwoDimensionally() {
    while (m_a0 < m_numColumns) {
        // Stepping by two keeps b on changes to the colour opposite a0's, so m_b[0] becomes b1,
        // the first such change right of a0, and m_b[1] is b2.
        while (*m_b <= m_a0) {
            m_b += 2;
        }
        const int32_t b1 = m_b[0];
        const int32_t b2 = m_b[1];
        const int32_t a1 = *m_a;
        // Nothing has changed yet when this returns, so the next call repeats this step.
        if (!HasRoom(kOutputMargin)) {
            return false;
        }
        const int32_t d = a1 - b1;
        // Pass mode: b2 lies left of a1, so a0 moves to b2 and keeps its colour.
        if (b2 < a1) {
            EmitG4(G4E_PASS);
            m_a0 = b2;
            m_b += 2;
        } else if (d >= -3 && d <= 3) {
            static const int kVertical[7] = {G4E_VL3, G4E_VL2, G4E_VL1, G4E_V0,
                                             G4E_VR1, G4E_VR2, G4E_VR3};
            EmitG4(kVertical[d + 3]);
            m_b += d >= -1 ? 1 : -1;
            m_a0 = a1;
            ++m_a;
            m_color ^= 1;
        } else {
            EmitG4(G4E_HORIZONTAL);
            // The first run of a row is measured from 0, not from the imaginary -1.
            if (m_a0 == -1) {
                m_a0 = 0;
            }
            // The entry before a1 stands in for a0 while the two runs are written.
            m_savedEntry = m_a[-1];
            m_a[-1] = m_a0;
            // EmitRuns writes a1 - a0 in this colour, then a2 - a1 in the other, and restores the
            // saved entry.
            m_runColor = m_color;
            m_runsLeft = 2;
            m_state = RUNS;
            return true;
        }
    }
    // a0 has reached Columns, so the row is done.
    CountRowDone();
    m_state = ROW_END;
    return true;
}

bool FILT_CCITTFaxEncode::EmitRuns() {
    while (m_runsLeft > 0) {
        // A resumed run goes on with the part not yet written; otherwise the run is the distance
        // between consecutive entries.
        int32_t run = m_pendingRun >= 0 ? m_pendingRun : m_a[0] - m_a[-1];
        // A 2560 make-up code goes out for each kMaxRun, then a make-up code for the multiple of
        // 64, then a terminating code. Example: 200 gives make-up index kTerminatingCodes - 1 + 3
        // (192), then terminating 8.
        while (run >= FILT_CCITTCodes::kMaxRun) {
            if (!HasRoom(kOutputMargin)) {
                m_pendingRun = run;
                return false;
            }
            EmitRunCode(m_runColor, kMakeUp2560);
            run -= FILT_CCITTCodes::kMaxRun;
        }
        if (!HasRoom(kOutputMargin)) {
            m_pendingRun = run;
            return false;
        }
        if (run >= 64) {
            EmitRunCode(m_runColor, FILT_CCITTCodes::kTerminatingCodes - 1 + run / 64);
            run %= 64;
        }
        EmitRunCode(m_runColor, run);
        m_pendingRun = -1;
        // Runs alternate colour, and m_a moves on so the next run reads the next pair of entries.
        m_runColor ^= 1;
        ++m_a;
        --m_runsLeft;
    }
    // After a horizontal pair m_a sits two past a1, so m_a[-3] is the entry overwritten with a0.
    // a0 becomes a2 and the colour stays.
    if (m_k < 0 || (m_k > 0 && !m_oneDLine)) {
        m_a[-3] = m_savedEntry;
        m_a0 = m_a[-1];
        m_state = TWO_D;
    } else {
        CountRowDone();
        m_state = ROW_END;
    }
    return true;
}

bool FILT_CCITTFaxEncode::EndRow() {
    const bool finishing = m_endOfBlock && m_rowsLeft == 0;
    // An EOL is 12 bits; under mixed coding its tag bit is counted with it for alignment.
    const int eolBits = m_k > 0 ? 13 : 12;
    // The row's own EOL is written once, so a call cut short in the end-of-block EOLs resumes
    // without repeating it. For K > 0 the last row gets no EOL of its own.
    if (!m_rowEolWritten) {
        if (!HasRoom(kOutputMargin)) {
            return false;
        }
        // Without EndOfLine a reader skips to a byte boundary before each row: what follows,
        // an EOL included, starts there.
        if (m_encodedByteAlign && !m_endOfLine && m_bitPos > 0) {
            EmitZeroBits(8 - m_bitPos);
        }
        // Mixed coding writes an EOL and the tag bit before every row whatever EndOfLine says:
        // without EOLs some readers cannot find the tag bits.
        if ((m_endOfLine || m_k > 0) && !(m_k > 0 && m_rowsLeft == 0)) {
            // Example: at bit 3 with K = 0, 8 - (3 + 12) % 8 = 1 zero bit makes the EOL end on a
            // byte boundary.
            if (m_encodedByteAlign && m_endOfLine) {
                EmitZeroBits(8 - (m_bitPos + eolBits) % 8);
            }
            EmitRunCode(1, FILT_CCITTCodes::kEolIndex);
            if (m_k > 0) {
                // The tag is 1 for a one-dimensional row: the first row and then one in every K.
                m_oneDLine = m_kCountdown == m_k;
                EmitTagBit(m_oneDLine);
            }
        }
        m_rowEolWritten = true;
        // The end of block is two EOLs for Group 4; otherwise it is six, each followed by tag bit
        // 1 under mixed coding.
        m_finishingEols = finishing ? (m_k < 0 ? 2 : 6) : 0;
    }
    while (m_finishingEols > 0) {
        if (!HasRoom(kOutputMargin)) {
            return false;
        }
        EmitRunCode(1, FILT_CCITTCodes::kEolIndex);
        if (m_k > 0) {
            EmitTagBit(true);
        }
        --m_finishingEols;
    }
    m_rowEolWritten = false;
    if (m_rowsLeft > 0) {
        StartNextRow();
    } else {
        // The last partial byte, its spare bits zero, is counted as output.
        if (m_bitPos > 0) {
            ++m_q;
            m_bitPos = 0;
        }
        if (!m_endOfBlock) {
            std::memset(m_q, 0, kEndFillBytes);
            m_q += kEndFillBytes;
        }
        m_state = DONE;
    }
    return true;
}

void FILT_CCITTFaxEncode::StartNextRow() {
    // The coded row becomes the next reference. With K = 0 no reference is used, and at the first
    // row the all-white reference from Initialize stays.
    if (m_k != 0 && m_rowsLeft < m_rows) {
        int32_t* coded = m_aLine;
        m_aLine = m_bLine;
        m_bLine = coded;
        m_color = 1;
    }
    m_aLine[0] = 0;
    m_aLine[1] = 0;
    m_a = m_aLine + 1;
    m_scanHalf = m_blackIs1 ? 0 : 256;
    m_rowBitsLeft = m_numColumns;
    m_state = SCANNING;
}

void FILT_CCITTFaxEncode::EmitRunCode(int color, int index) {
    // Colour 1 is white. Each entry holds the code already shifted to bit offset m_bitPos, and the
    // new offset is the old plus the code length modulo 8. Example: 6 + 4 completes one byte and
    // leaves offset 2.
    const auto& table = color == 1 ? g3WhiteEncodeTable : g3BlackEncodeTable;
    m_q = Store(m_q, table.entries[m_bitPos][index]);
    m_bitPos = (m_bitPos + table.lengths[index]) & 7;
}

void FILT_CCITTFaxEncode::EmitG4(int index) {
    m_q = Store(m_q, g4EncodeTable.entries[m_bitPos][index]);
    m_bitPos = (m_bitPos + g4EncodeTable.lengths[index]) & 7;
}

// Relies on the bits after m_bitPos in the current byte being zero, and clears each byte passed
// into. Example: 3 bits from bit 5 move m_q to a cleared byte at bit 0.
void FILT_CCITTFaxEncode::EmitZeroBits(int count) {
    m_bitPos += count;
    while (m_bitPos >= 8) {
        *++m_q = 0;
        m_bitPos -= 8;
    }
}

void FILT_CCITTFaxEncode::EmitTagBit(bool one) {
    // Bits fill each byte from its most significant end.
    if (one) {
        *m_q = static_cast<unsigned char>(*m_q | (0x80 >> m_bitPos));
    }
    EmitZeroBits(1);
}
