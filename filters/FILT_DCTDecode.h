// Decoder of baseline, progressive and arithmetic-coded JPEG data into lines of gray, RGB or CMYK
// samples, through libjpeg with a suspending source manager over the filter buffers. Once a whole
// line fits into the output, a call ends on a line's end (on a pair's end where libjpeg makes lines
// in pairs), leaving the rest of the output for the next call; a line wider than the room left is
// written across calls.
#pragma once

#include "FILT_DCTBase.h"
#include "FILT_FilterBuffer.h"
#include "FILT_JpegEndFinder.h"
#include "FILT_TupleBufferW.h"

#include <vector>

class FILT_DCTDecode : public FILT_DCTBase {
public:
    FILT_DCTDecode();
    ~FILT_DCTDecode() override;

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    unsigned int MinOutputBufferSize() const override { return 1024; }

    static constexpr unsigned int kInitialInputSize = 32768;
    // No single step of libjpeg needs more data at hand than this (a marker segment is at most
    // 65537 bytes).
    static constexpr unsigned int kMaxInputSize = 1u << 20;
    // Behind input carried over from an earlier call, more is copied in pieces of this size at
    // most (more when libjpeg asks for it); otherwise libjpeg reads the input in place.
    static constexpr unsigned int kLoadPiece = 4096;
    // Whole lines that fit into the output are asked of libjpeg at once, up to this many.
    static constexpr unsigned int kMaxLinesPerRead = 32;
    // libjpeg's memory limit, and the largest whole-image coefficient buffer that a progressive
    // or multi-scan frame may ask for; larger frames are refused before anything is allocated.
    static constexpr long kMaxMemory = 512L << 20;
    static constexpr unsigned long long kMaxCoefficientBytes = 256ULL << 20;
    // libjpeg's arithmetic decoder cannot wait for input, so such a stream is gathered whole,
    // through its end-of-image marker, before it is decoded, up to this many bytes; longer ones
    // are refused.
    static constexpr size_t kMaxWholeStream = 64u << 20;

private:
    enum State { NEW = 0, HEADER = 1, STARTING = 2, LINES = 3, DONE = 4, FAILED = 5, GATHER = 6 };
    // Where libjpeg reads from during one step.
    enum Source { COPIED, IN_PLACE, WHOLE };

    void Initialize();
    void ProcessHeader(FILT_FilterBuffer& outBuf);
    // Refuses frames that the decoder cannot or will not take on.
    void CheckFrame();
    // Steps that return false when libjpeg suspended for more input.
    bool ReadHeader(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf);
    bool StartDecompress(FILT_FilterBuffer& inBuf);
    // Points m_lines at the lines of the next read: whole lines straight into the output, or,
    // at a call's first read when no whole line fits, the row writer's spanning line, copied out
    // as room comes. A call ends on a line's end once it has read lines: copying a line that
    // straddles the output's end costs more than decoding it (false when the call is done).
    bool PointLines(bool firstRead);
    // Reads lines while there is room; true when the call is done.
    bool ReadLines(FILT_FilterBuffer& inBuf, bool& suspended);

    // Before a libjpeg step: points libjpeg at the data, in place in inBuf when nothing is carried
    // over, else at m_inData with a piece of inBuf copied in.
    void Feed(FILT_FilterBuffer& inBuf);
    // After the step: takes what libjpeg used; after a suspension in place the rest of inBuf is
    // kept in m_inData, since libjpeg reads it again.
    void Settle(FILT_FilterBuffer& inBuf, bool suspended);
    unsigned int LoadDataBuffer(FILT_FilterBuffer& inBuf);
    unsigned int UpdateDataBuffer();
    void Keep(const unsigned char* data, unsigned int size);
    // Collects the rest of an arithmetic-coded stream, through its end-of-image marker, and
    // leaves what follows in inBuf; true once all of it is here.
    bool GatherWholeStream(FILT_FilterBuffer& inBuf);
    // After a suspension: more input is needed than inBuf holds or m_inData has room for.
    void NeedMoreInput(FILT_FilterBuffer& inBuf, const char* where);
    void HandBackUnusedInput(FILT_FilterBuffer& inBuf, unsigned int carried, unsigned int copied,
                             unsigned int used);
    void Run(int (*call)(void* filter), int* result = nullptr);
    [[noreturn]] void Fail(const char* text, int line);

    static void SourceMgrInit(j_decompress_ptr cinfo);
    static boolean SourceMgrFillInputBuffer(j_decompress_ptr cinfo);
    static void SourceMgrSkipInputData(j_decompress_ptr cinfo, long numBytes);
    static void SourceMgrTerm(j_decompress_ptr cinfo);

    bool m_jpegCreated;
    jpeg_decompress_struct m_cinfo;
    FILT_FilterBuffer m_inData;
    FILT_TupleBufferW m_rowWriter;
    jpeg_source_mgr m_srcMgr;
    unsigned int m_skipPending;
    JSAMPROW m_lines[kMaxLinesPerRead]; // where the lines of one read go
    unsigned int m_linesWanted;
    unsigned int m_used;   // bytes libjpeg took from m_inData in this call
    unsigned int m_copied; // bytes copied from inBuf into m_inData in this call
    bool m_suspended;      // libjpeg's last step waited for more input
    Source m_source;
    unsigned int m_inPlaceBytes; // inBuf's data when libjpeg was pointed at it
    bool m_inputEnded;           // no input follows the data libjpeg was given
    bool m_onEndMarkers;         // libjpeg reads the end-of-image markers put after the data
    int m_endMarkerFills;
    std::vector<unsigned char> m_wholeStream;
    FILT_JpegEndFinder m_endFinder; // where the gathered stream ends
    int m_state;
};
