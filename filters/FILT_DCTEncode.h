// Encoder of lines of gray, RGB or CMYK samples into baseline JPEG data through libjpeg, with a
// suspending destination manager that writes straight into the output buffer.
#pragma once

#include "FILT_DCTBase.h"
#include "FILT_TupleBufferR.h"

class FILT_FilterBuffer;

class FILT_DCTEncode : public FILT_DCTBase {
public:
    FILT_DCTEncode();
    ~FILT_DCTEncode() override;

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    // libjpeg cannot suspend while it writes the tables and frame header, nor inside one MCU
    // (up to ten blocks); each libjpeg call is made only with this much room.
    unsigned int MinOutputBufferSize() const override { return kMinOutputRoom; }

    static constexpr unsigned int kMinOutputRoom = 8192;

    // The private APP1 marker: "TalvDunmir:resolution" padded to 24 bytes, then x and y as
    // big-endian IEEE single precision numbers.
    static void write_TalvDunmir_resolution_marker(j_compress_ptr cinfo, float x, float y);
    static bool read_TalvDunmir_resolution_marker(j_decompress_ptr cinfo, float* x, float* y);

private:
    enum State { NEW = 0, LINES = 2, FINISHING = 3, DONE = 4, FAILED = 5 };

    void Initialize();
    void ApplyComponents();
    void ApplyQuantTables();
    void ApplyHuffTables();
    void UpdateDestinationManager(FILT_FilterBuffer& outBuf);
    void UpdateOutputBuffer(FILT_FilterBuffer& outBuf);
    void Run(int (*call)(void* filter), int* result = nullptr);
    [[noreturn]] void Fail(const char* text, int line);
    [[noreturn]] void InsufficientData(int line);

    static void DestMgrInit(j_compress_ptr cinfo);
    static boolean DestMgrEmptyOutput(j_compress_ptr cinfo);
    static void DestMgrTerm(j_compress_ptr cinfo);

    bool m_jpegCreated;
    jpeg_compress_struct m_cinfo;
    jpeg_destination_mgr m_destMgr;
    FILT_FilterBuffer* m_destBuffer;
    FILT_TupleBufferR m_rowReader;
    unsigned int m_scaledTable[DCTSIZE2]; // the quantisation table being installed
    int m_tableIndex;
    int m_state;
};
