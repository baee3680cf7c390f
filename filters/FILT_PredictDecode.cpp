/*
 * Decodes one row at a time: for PNG it first takes the row's tag byte, then gathers the raw bytes
 * into m_rawBuffer, decodes them into m_decodedRow and hands that row out through m_decodedBuffer,
 * possibly over several calls. The layout and row memory are set up on the first ProcessBytes
 * call, so the parameter setters must come before it. For PNG the decoded and previous rows trade
 * places after each delivery, so the next row is predicted from the one just written out.
 */
#include "FILT_PredictDecode.h"

#include "FILT_FilterErrors.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <cstring>
#include <utility>

namespace {

const char* const kFile = "FILT_PredictDecode";
constexpr unsigned long kErrorCode = 1130016;

} // namespace

FILT_PredictDecode::FILT_PredictDecode()
    : m_state(START), m_pngTag(-1), m_decodedRow(nullptr), m_previousRow(nullptr), m_rawBuffer(0u),
      m_decodedBuffer(0u) {}

const char* FILT_PredictDecode::Name() const {
    return "FILT_PredictDecode";
}

void FILT_PredictDecode::Initialize() {
    ComputeLayout(kErrorCode, kFile);
    m_pngTag = -1;
    // The raw and decoded rows, and for PNG the previous decoded row.
    unsigned char* const rows = ZeroedRows(IsPng() ? 3 : 2);
    // The raw row comes first, the decoded row next and the previous row last; because it starts
    // zeroed, the previous row acts as the row above the first.
    m_decodedRow = rows + m_bytesPerRow;
    m_previousRow = IsPng() ? rows + 2 * m_bytesPerRow : nullptr;
    m_rawBuffer.SetBuffer(rows, m_bytesPerRow, FILT_FilterBuffer::BUFFER_BORROWED);
    m_decodedBuffer.SetBuffer(m_decodedRow, m_bytesPerRow, FILT_FilterBuffer::BUFFER_BORROWED);
}

void FILT_PredictDecode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    if (m_state == START) {
        Initialize();
        m_state = BEGIN_ROW;
    }
    for (;;) {
        switch (m_state) {
        case BEGIN_ROW:
            // Input that ends at a row boundary ends the data.
            if (inBuf.IsAtEnd()) {
                m_state = DONE;
                break;
            }
            if (!BeginRow(inBuf)) {
                return;
            }
            m_state = GATHER_ROW;
            break;
        case GATHER_ROW:
            m_rawBuffer.CopyFrom(inBuf);
            // Once the input is at its end, a short last row is decoded with whatever bytes
            // arrived.
            if (m_rawBuffer.SpaceRemaining() > 0 && !inBuf.IsAtEnd()) {
                return;
            }
            DecodeRow();
            m_state = DELIVER_ROW;
            break;
        case DELIVER_ROW:
            outBuf.CopyFrom(m_decodedBuffer);
            // When the output is full, the call ends here and the next call resumes delivering the
            // rest of the row.
            if (m_decodedBuffer.DataAvailable() > 0) {
                return;
            }
            RowDelivered();
            m_state = BEGIN_ROW;
            break;
        case DONE:
            outBuf.SetEOD(true);
            return;
        default:
            FILT_LogUnknownState("FILT_PredictDecode: Unknown state: ", m_state, kFile, __LINE__);
            return;
        }
    }
}

bool FILT_PredictDecode::BeginRow(FILT_FilterBuffer& inBuf) {
    if (!IsPng()) {
        return true;
    }
    if (inBuf.DataAvailable() == 0) {
        return false;
    }
    const unsigned char tag = *inBuf.GetPtr();
    inBuf.Consume(1);
    // Any row may carry any of the five tags, whichever of Predictors 10 to 15 was set. The tag
    // byte is consumed before the throw, so the reported offset is past it.
    if (tag > PNG_PAETH) {
        GLIB_OStringStream message;
        message << "Unrecognized PNG Prediction Code detected: " << static_cast<int>(tag)
                << " Offset: " << inBuf.GetOffset();
        throw GLIB_Exception(kErrorCode, message.str().c_str(), kFile, __LINE__);
    }
    m_pngTag = tag;
    return true;
}

void FILT_PredictDecode::DecodeRow() {
    const unsigned char* raw = m_rawBuffer.GetPtr();
    const unsigned int n = m_rawBuffer.DataAvailable();
    if (m_predictor == 2) {
        DecodeTiffRow(raw, m_decodedRow, n, static_cast<unsigned int>(m_colors),
                      static_cast<unsigned int>(m_bitsPerComponent), m_componentsPerRow);
    } else if (IsPng()) {
        DecodePngRow(m_pngTag, raw, m_previousRow, m_decodedRow, n, m_bytesPerPixel);
    } else {
        std::memcpy(m_decodedRow, raw, n);
    }
    // The buffer is reset for each row because m_decodedRow moves with the swaps in RowDelivered.
    m_decodedBuffer.SetBuffer(m_decodedRow, m_bytesPerRow, FILT_FilterBuffer::BUFFER_BORROWED);
    m_decodedBuffer.Produce(n);
}

void FILT_PredictDecode::RowDelivered() {
    if (IsPng()) {
        // The row just delivered becomes the previous row, and the old previous row's memory takes
        // the next decoded row.
        std::swap(m_decodedRow, m_previousRow);
    }
    m_rawBuffer.Empty();
}
