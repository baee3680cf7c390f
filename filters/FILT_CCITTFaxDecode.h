// Decoder of CCITT facsimile data (Group 3 one-dimensional K = 0, Group 3 mixed K > 0, Group 4
// K < 0) into a raster of one bit per pixel, 1 white unless BlackIs1.
#pragma once

#include "FILT_CCITTTrailingData.h"
#include "FILT_Filter.h"
#include "GLIB_String.h"

#include <cstdint>

class FILT_CCITTCodeTree;

class FILT_CCITTFaxDecode : public FILT_Filter {
public:
    FILT_CCITTFaxDecode();
    ~FILT_CCITTFaxDecode() override;

    // Sets the parameters and restarts decoding. False, with the reason in Message(), when they
    // are refused or memory runs out; the next ProcessBytes then throws that reason.
    bool Reset(int K, bool EndOfLine, bool EncodedByteAlign, bool EndOfBlock, bool BlackIs1,
               int Rows, int Columns, bool generateRaster, bool saveRefLines, int stripNumber,
               int numStrips, bool startOfImage);

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    // A line goes out only where at least four bytes of room are offered.
    unsigned int MinOutputBufferSize() const override { return 4; }

    const char* Message() const { return m_message; }
    int RowCount() const { return m_rowCount; }

    static constexpr int kMaxColumns = 1 << 20;
    static constexpr int EXTRA_RUNS = 6;
    static constexpr int32_t RUN_LINE_SENTINEL = -2;

private:
    // Decoding states kept between calls; FAILED and REFUSED throw on every later call.
    enum State {
        TWO_D = 0,
        MODE_CONTINUED = 1,
        TAG_BIT = 2,
        RUN_CODE = 3,
        RUN_CONTINUED = 4,
        WRITE_LINE = 5,
        ENDED = 6,
        FAILED = 7,
        REFUSED = 8,
        LINE_START = 9,     // K > 0: an optional EOL, then the tag bit
        TAG_MODE_BIT = 10,  // the last bit of the first mode code after a tag 0
        TRAILING_DATA = 11, // the image has ended; what follows is read up to the end of data
        // Steps inside a call only.
        MODE_CODE = 100,
        RUN_VALUE = 101,
        LINE_END = 102,
        LINE_DONE = 103
    };

    // One saved strip: what the next strip needs to go on with two-dimensional coding.
    struct StripSlot {
        int32_t* line; // owned copy of the reference line through its sentinel, or null
        int capacity;  // entries allocated for line
        int length;    // entries saved in line
        int bitsLeft;
        unsigned char heldByte;
        int kCountdown;
    };

    struct Input;     // the call's view of inBuf
    struct QuickLine; // the state the quick path of a two-dimensional line works on

    bool Refuse(const char* text);
    bool AllocateLines(int columns);
    bool SetUpStrips(int numStrips);
    void FreeStrips();
    void RestoreStrip();
    void SaveStrip();
    void SetWhiteReferenceLine(int32_t* line) const;

    // The decoding loop: runs from m_state until it suspends, the image ends or an error is
    // found (errorText set).
    void Decode(Input& in, unsigned char*& out, unsigned char* outEnd, const char*& errorText);
    // Reads the common codes of a two-dimensional line from a 64-bit window; the next step.
    int QuickTwoD(QuickLine& line, const unsigned char* end);
    // Puts the finished coding line's raster into m_lineWords.
    void RenderLine();
    // Writes what fits of the finished coding line; true when it is all out.
    bool WriteRaster(unsigned char*& out, unsigned char* outEnd);
    void FinishLine();
    // Internal consistency check: throws 1125003 naming the relation and its values.
    static void Check(bool holds, const char* left, const char* op, const char* right,
                      long leftValue, long rightValue, const char* file, int line);
    void Warn(const char* format, ...);
    // At the end of the image: coded data other than fill and EOLs after it (a line end at the
    // end of the input aside) tell that the rows were likely misread (such as mixed coding
    // without tag bits). What follows is judged up to the end of data, in later calls when that
    // is still to come; the image's end of data comes with the input's.
    void BeginTrailingData(const Input& in, bool endOfData);
    void TakeTrailingData(FILT_FilterBuffer& inBuf);
    void WarnOfLeftoverData();

    char m_message[200];
    int m_state;
    int m_k;
    bool m_blackIs1;
    bool m_endOfBlock;
    bool m_endOfLine;
    bool m_encodedByteAlign;
    int m_rows;
    int m_numColumns;
    int m_capacity;
    int m_paddedColumns;
    int m_bitsLeft;
    int m_codeBits;
    int m_treeState;
    int m_eolCount;
    int m_zeroCount; // zero bits read at the start of a K > 0 line
    int m_horizRuns;
    const FILT_CCITTCodeTree* m_tree;
    bool m_oneDLine;
    int m_kCountdown;
    int m_color;
    int32_t* m_aLine;
    int32_t* m_bLine;
    int32_t* m_a;
    int32_t* m_aLimit; // last entry a line may use for a changing element
    int m_accumWidth;
    int m_refColor;
    int32_t* m_b;
    int32_t* m_bSentinel; // the reference line's sentinel
    bool m_generateRaster;
    bool m_saveRefLines;
    int m_stripNumber;
    int m_numStrips;
    StripSlot* m_strips;
    int m_totalIn;
    int m_totalOut;
    int m_rowCount;
    uint64_t* m_lineWords; // the finished coding line's raster, first byte first
    int m_outCol;
    bool m_pendingError;
    GLIB_String m_pendingErrorText;
    unsigned char m_heldByte; // the partly read input byte, taken out of inBuf
    bool m_carriageReturnDropped;
    char m_errorText[200];
    FILT_CCITTTrailingData m_trailingData;
};
