// Parameters and libjpeg error handling shared by the DCT (baseline JPEG) encoder and decoder.
#pragma once

#include "FILT_Filter.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

class FILT_DCTBase : public FILT_Filter {
public:
    // A JPEG Huffman table: count i is the number of codes of length i + 1, then the symbols.
    struct HuffTable {
        unsigned char counts[16];
        unsigned char values[256];
    };
    // A JPEG quantisation table in zig-zag order.
    struct QuantTableStruct {
        float values[64];
    };

    static constexpr int kComponentSlots = 4;
    static constexpr int kTableSlots = 4;

    FILT_DCTBase();

    unsigned int MinOutputBufferSize() const override { return 0; }

    // Colors must be set before the per-component setters, which copy that many entries. More
    // components or a table number beyond the slots are refused with 1130010.
    void SetColors(int colors);
    void SetColumns(int columns) { m_columns = columns; }
    void SetRows(int rows) { m_rows = rows; }
    void SetColorTransform(int colorTransform) { m_colorTransform = colorTransform; }
    void SetQFactor(float qFactor) { m_qFactor = qFactor; }
    void SetHSamples(const int* samples);
    void SetVSamples(const int* samples);
    void SetQuantTableMap(const int* tables);
    void SetACHuffTableMap(const int* tables);
    void SetDCHuffTableMap(const int* tables);
    void SetQuantTable(int i, const QuantTableStruct& table);
    void SetACHuffTable(int i, const HuffTable& table);
    void SetDCHuffTable(int i, const HuffTable& table);
    void SetResolution(float x, float y);

    // False when no resolution was set.
    bool Resolution(float* x, float* y) const;

    void CopyFiltToJpeg(const HuffTable& from, JHUFF_TBL* to) const;
    void CopyFiltToJpeg(const QuantTableStruct& from, unsigned int* to) const;
    void CopyJpegToFilt(const JHUFF_TBL* from, HuffTable& to) const;
    void CopyJpegToFilt(const JQUANT_TBL* from, QuantTableStruct& to) const;

    struct Component {
        int hSamples;
        int vSamples;
        int quantTable;
        int acTable;
        int dcTable;
    };

protected:
    // Points the libjpeg object's error manager at this filter.
    void InstallErrorHandler(j_common_ptr cinfo);

    // Runs one libjpeg call. libjpeg reports an error by jumping back here, past only C frames
    // and this function, which hold no C++ object; the result is then false and the message is
    // in m_jpegMessage. Warnings noted meanwhile are logged once the call is back.
    bool Guarded(int (*call)(void* filter), int* result = nullptr);
    // Logs libjpeg's error, destroys the object and throws code with its message.
    [[noreturn]] void ThrowJpegError(j_common_ptr cinfo, unsigned long code, int line);

    int ComponentCount() const;

    int m_colors;
    int m_columns;
    int m_rows;
    float m_qFactor;
    bool m_hasResolution;
    float m_xResolution;
    float m_yResolution;
    Component m_components[kComponentSlots];
    QuantTableStruct m_quantTables[kTableSlots];
    HuffTable m_acHuffTables[kTableSlots];
    HuffTable m_dcHuffTables[kTableSlots];
    int m_colorTransform;
    bool m_huffTablesGiven;
    bool m_quantTablesGiven;
    bool m_acTableGiven[kTableSlots];
    bool m_dcTableGiven[kTableSlots];
    bool m_quantTableGiven[kTableSlots];
    jpeg_error_mgr m_errorMgr;
    char m_jpegMessage[JMSG_LENGTH_MAX];

private:
    static void ErrorExit(j_common_ptr cinfo);
    static void EmitMessage(j_common_ptr cinfo, int msgLevel);
    static void OutputMessage(j_common_ptr cinfo);
    void LogNotedWarning();
    void CheckTableIndex(int i) const;

    std::jmp_buf m_errorJump;
    char m_warning[JMSG_LENGTH_MAX];
    bool m_warningNoted;
};
