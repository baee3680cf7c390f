// Encoder of one-bit rasters into CCITT facsimile codes: Group 3 one-dimensional (K = 0), Group 3
// mixed (K > 0) and Group 4 (K < 0).
#pragma once

#include "FILT_Filter.h"

#include <cstdint>

class FILT_CCITTFaxEncode : public FILT_Filter {
public:
    FILT_CCITTFaxEncode();
    ~FILT_CCITTFaxEncode() override;

    // Stores the parameters and prepares the first row; a refusal is reported by the next
    // ProcessBytes.
    void Reset(int K, bool EndOfLine, bool EncodedByteAlign, bool EndOfBlock, bool BlackIs1,
               int Rows, int Columns);
    // False, with the reason in Message(), when Rows or Columns are refused or memory runs out.
    bool Initialize();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    // Every code is written as a 4-byte word and only with this much room after it.
    unsigned int MinOutputBufferSize() const override { return kOutputMargin; }

    void Error(const char* format, ...);
    const char* Message() const { return m_message; }

    static constexpr int kMaxColumns = 1 << 20;

private:
    enum State { NOT_INITIALISED = 0, SCANNING, TWO_D, RUNS, ROW_END, DONE, FAILED };
    static constexpr unsigned int kOutputMargin = 7;

    bool ScanRow();
    void FinishScannedRow();
    bool CodeTwoDimensionally();
    bool EmitRuns();
    bool EndRow();
    void StartNextRow();
    void CountRowDone();

    bool HasRoom(unsigned int bytes) const { return m_outEnd - m_q >= static_cast<long>(bytes); }
    void EmitRunCode(int color, int index);
    void EmitG4(int index);
    void EmitZeroBits(int count);
    void EmitTagBit(bool one);
    [[noreturn]] void Fail(int line);

    char m_message[200];
    int m_state;
    bool m_blackIs1;
    bool m_endOfBlock;
    bool m_endOfLine;
    bool m_encodedByteAlign;
    int m_rows;
    int m_numColumns;
    int m_k;
    int m_rowsLeft;
    int m_rowBitsLeft;
    int m_runsLeft;
    bool m_oneDLine;
    int m_kCountdown;
    int m_capacity;
    unsigned char m_partialByte;
    int m_bitPos;
    int m_scanHalf;
    int m_color;
    int32_t* m_aLine;
    int32_t* m_bLine;
    int32_t* m_a;
    int32_t* m_b;
    int32_t m_savedEntry;
    int32_t m_a0;
    int m_runColor;
    int32_t m_pendingRun; // what is left of a run cut short by a full output, or -1
    bool m_rowEolWritten; // the row end's own EOL (or alignment) is out
    int m_finishingEols;  // end-of-block EOLs still to be written

    // Positions of the call in progress.
    const unsigned char* m_in;
    const unsigned char* m_inEnd;
    unsigned char* m_q;
    unsigned char* m_outEnd;
};
