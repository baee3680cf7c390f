/*
 * Encodes one row at a time: a row is gathered into m_inputBuffer, and EncodeRow writes it into
 * one of the four output rows and points m_outputBuffer at it. Predictor 1 and PNG None use the
 * input row itself. A PNG tag byte goes out next, then the row is copied to the output, possibly
 * over several calls. After each row the input and previous rows trade places, so the row just
 * encoded serves as prev. The first ProcessBytes call checks the parameters and lays out the rows,
 * so the setters must be called before it.
 */
#include "FILT_PredictEncode.h"

#include "FILT_FilterErrors.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"

#include <cstdio>
#include <utility>

namespace {

const char* const kFile = "FILT_PredictEncode";
constexpr unsigned long kErrorCode = 1130017;

// The sum of the bytes taken as signed values made positive; once it passes limit the counting
// stops (checked every few bytes, so that the inner loop stays simple).
unsigned long RowCost(const unsigned char* row, unsigned int n, unsigned long limit) {
    constexpr unsigned int kStride = 64;
    unsigned long cost = 0;
    // The limit is checked only between 64-byte strides, so a returned cost may pass it by up to
    // one stride's worth.
    for (unsigned int start = 0; start < n && cost <= limit; start += kStride) {
        const unsigned int stop = n - start < kStride ? n : start + kStride;
        unsigned int chunk = 0;
        for (unsigned int i = start; i < stop; ++i) {
            // A byte b counts as b below 128 and as 256 - b from 128 up, its distance from 0 taken
            // as signed; for example, 0xFE counts 2.
            chunk += row[i] < 128 ? row[i] : 256 - row[i];
        }
        cost += chunk;
    }
    return cost;
}

} // namespace

FILT_PredictEncode::FILT_PredictEncode()
    : m_state(START), m_pngTag(-1), m_inputRow(nullptr), m_previousRow(nullptr), m_outputRows(),
      m_inputBuffer(0u), m_outputBuffer(0u) {}

const char* FILT_PredictEncode::Name() const {
    return "FILT_PredictEncode";
}

void FILT_PredictEncode::Initialize() {
    if (m_predictor != 1 && m_predictor != 2 && (m_predictor < 10 || m_predictor > 15)) {
        char text[64];
        std::snprintf(text, sizeof text, "Unrecognized Prediction: %d", m_predictor);
        GLIB_LogMessage::Log(GLIB_ERROR, text, kFile, __LINE__);
        // This check logs as well as throws, unlike the same check in ComputeLayout.
        throw GLIB_Exception(kErrorCode, text, kFile, __LINE__);
    }
    ComputeLayout(kErrorCode, kFile);
    // Predictors 10 to 14 fix the tag for every row; for example, 12 gives 2, Up. Predictor 15
    // leaves -1 until ChooseOptimumRow sets it for each row.
    m_pngTag = IsPng() && m_predictor < 15 ? m_predictor - 10 : -1;
    // Input and previous rows, then the output rows of the candidates.
    unsigned char* const rows = ZeroedRows(2 + CANDIDATES);
    m_inputRow = rows;
    m_previousRow = rows + m_bytesPerRow;
    for (unsigned int i = 0; i < CANDIDATES; ++i) {
        m_outputRows[i] = rows + (2 + i) * m_bytesPerRow;
    }
    m_inputBuffer.SetBuffer(m_inputRow, m_bytesPerRow, FILT_FilterBuffer::BUFFER_BORROWED);
}

void FILT_PredictEncode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    if (m_state == START) {
        Initialize();
        m_state = GATHER_ROW;
    }
    for (;;) {
        switch (m_state) {
        case GATHER_ROW:
            m_inputBuffer.CopyFrom(inBuf);
            // Input that ends with no bytes gathered ends the data without sending an empty row.
            if (inBuf.IsAtEnd() && m_inputBuffer.DataAvailable() == 0) {
                m_state = DONE;
                break;
            }
            // A short last row goes out too when the input ends.
            if (m_inputBuffer.SpaceRemaining() > 0 && !inBuf.IsAtEnd()) {
                return;
            }
            EncodeRow();
            // PNG rows go out tag byte first.
            m_state = IsPng() ? WRITE_TAG : DELIVER_ROW;
            break;
        case WRITE_TAG:
            if (outBuf.SpaceRemaining() == 0) {
                return;
            }
            *outBuf.PutPtr() = static_cast<unsigned char>(m_pngTag);
            outBuf.Produce(1);
            m_state = DELIVER_ROW;
            break;
        case DELIVER_ROW:
            outBuf.CopyFrom(m_outputBuffer);
            if (m_outputBuffer.DataAvailable() > 0) {
                return;
            }
            RowDelivered();
            m_state = GATHER_ROW;
            break;
        case DONE:
            outBuf.SetEOD(true);
            return;
        default:
            FILT_LogUnknownState("FILT_PredictEncode: Unknown state: ", m_state, kFile, __LINE__);
            return;
        }
    }
}

void FILT_PredictEncode::EncodeRow() {
    const unsigned int n = m_inputBuffer.DataAvailable();
    // Predictor 1 and PNG None hand the input row out unchanged.
    unsigned char* output = m_inputRow;
    if (m_predictor == 2) {
        output = m_outputRows[0];
        EncodeTiffRow(m_inputRow, output, n, static_cast<unsigned int>(m_colors),
                      static_cast<unsigned int>(m_bitsPerComponent), m_componentsPerRow);
    } else if (m_predictor == 15) {
        m_pngTag = ChooseOptimumRow(n);
        // m_outputRows is indexed by tag minus PNG_SUB, so Sub is row 0 and Paeth row 3; the
        // chosen candidate is already encoded there.
        output = m_outputRows[m_pngTag - PNG_SUB];
    } else if (IsPng() && m_pngTag != PNG_NONE) {
        output = m_outputRows[m_pngTag - PNG_SUB];
        EncodePngRow(m_pngTag, m_inputRow, m_previousRow, output, n, m_bytesPerPixel);
    }
    m_outputBuffer.SetBuffer(output, m_bytesPerRow, FILT_FilterBuffer::BUFFER_BORROWED);
    m_outputBuffer.Produce(n);
}

// Sub first; Up, Average and Paeth only when strictly cheaper. None is no candidate.
int FILT_PredictEncode::ChooseOptimumRow(unsigned int n) {
    int best = PNG_SUB;
    EncodePngRow(PNG_SUB, m_inputRow, m_previousRow, m_outputRows[0], n, m_bytesPerPixel);
    // Sub is costed in full. Each later candidate stops counting once it is past the best so far,
    // and a tie keeps the earlier tag, so costs of 40, 40, 30 and 30 pick Average.
    unsigned long bestCost = RowCost(m_outputRows[0], n, static_cast<unsigned long>(-1));
    for (int tag = PNG_UP; tag <= PNG_PAETH; ++tag) {
        unsigned char* row = m_outputRows[tag - PNG_SUB];
        EncodePngRow(tag, m_inputRow, m_previousRow, row, n, m_bytesPerPixel);
        const unsigned long cost = RowCost(row, n, bestCost);
        if (cost < bestCost) {
            best = tag;
            bestCost = cost;
        }
    }
    return best;
}

void FILT_PredictEncode::RowDelivered() {
    // The row just encoded becomes prev for the next row, and the input buffer is reset over the
    // old previous row's memory.
    std::swap(m_inputRow, m_previousRow);
    m_inputBuffer.SetBuffer(m_inputRow, m_bytesPerRow, FILT_FilterBuffer::BUFFER_BORROWED);
}
