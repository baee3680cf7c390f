// What the predictor encoder and decoder share: the four parameters, the row layout they give,
// and the arithmetic of each predictor over one row.
#pragma once

#include "FILT_Filter.h"

class FILT_PredictBase : public FILT_Filter {
public:
    FILT_PredictBase();
    ~FILT_PredictBase() override;

    // Set before the first ProcessBytes; later changes have no effect.
    void SetPredictor(int predictor) { m_predictor = predictor; }
    void SetColumns(int columns) { m_columns = columns; }
    void SetColors(int colors) { m_colors = colors; }
    void SetBitsPerComponent(int bits) { m_bitsPerComponent = bits; }

    // PNG tags of the rows.
    enum PngTag { PNG_NONE = 0, PNG_SUB = 1, PNG_UP = 2, PNG_AVERAGE = 3, PNG_PAETH = 4 };

    static unsigned char Paeth(unsigned char a, unsigned char b, unsigned char c);

    // Each works over the first n bytes of a row; out never overlaps the other rows. The TIFF
    // rows hold at most `components` components; the bits after them stay 0.
    static void DecodeTiffRow(const unsigned char* raw, unsigned char* out, unsigned int n,
                              unsigned int colors, unsigned int bits, unsigned int components);
    static void EncodeTiffRow(const unsigned char* in, unsigned char* out, unsigned int n,
                              unsigned int colors, unsigned int bits, unsigned int components);
    static void DecodePngRow(int tag, const unsigned char* raw, const unsigned char* prev,
                             unsigned char* out, unsigned int n, unsigned int bpp);
    static void EncodePngRow(int tag, const unsigned char* in, const unsigned char* prev,
                             unsigned char* out, unsigned int n, unsigned int bpp);

protected:
    // Checks the parameters and computes the row layout; bad ones throw errorCode.
    void ComputeLayout(unsigned long errorCode, const char* file);
    bool IsPng() const { return m_predictor >= 10; }
    // Memory for `rows` rows of m_bytesPerRow bytes, all 0; kept for later calls.
    unsigned char* ZeroedRows(unsigned int rows);

    int m_predictor;
    int m_columns;
    int m_colors;
    int m_bitsPerComponent;
    unsigned int m_bytesPerPixel;
    unsigned int m_bytesPerRow;
    unsigned int m_componentsPerRow;

private:
    unsigned char* m_rowMemory;
    unsigned int m_rowMemorySize;
};
