/*
 * Holds the predictor parameters, turns them into the byte sizes of a pixel and a row, and
 * supplies the per-row arithmetic that the encoder and decoder call. ComputeLayout must run before
 * ZeroedRows, because the row memory is sized from m_bytesPerRow. The row functions are static and
 * touch only the buffers passed in. Decoding reads back bytes it has already written to out;
 * encoding reads only in and prev.
 */
#include "FILT_PredictBase.h"

#include "FILT_BitComponent.h"
#include "GLIB_Exception.h"
#include "GLIB_String.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Rows beyond this are refused rather than allocated.
constexpr uint64_t kLongestRow = uint64_t(1) << 26;

bool IsKnownPredictor(int predictor) {
    return predictor == 1 || predictor == 2 || (predictor >= 10 && predictor <= 15);
}

unsigned int ReadSample16(const unsigned char* p) {
    return (static_cast<unsigned int>(p[0]) << 8) | p[1];
}

void WriteSample16(unsigned char* p, unsigned int value) {
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

} // namespace

FILT_PredictBase::FILT_PredictBase()
    : m_predictor(1), m_columns(1), m_colors(1), m_bitsPerComponent(8), m_bytesPerPixel(0),
      m_bytesPerRow(0), m_componentsPerRow(0), m_rowMemory(nullptr), m_rowMemorySize(0) {}

FILT_PredictBase::~FILT_PredictBase() {
    delete[] m_rowMemory;
}

unsigned char* FILT_PredictBase::ZeroedRows(unsigned int rows) {
    // The callers here ask for at most 6 rows, and ComputeLayout caps m_bytesPerRow at 1 << 26, so
    // the product stays below 2^32.
    const unsigned int needed = rows * m_bytesPerRow;
    // The memory only grows: a smaller request reuses the larger block, and only the needed bytes
    // are zeroed.
    if (m_rowMemorySize < needed) {
        // Nothing is left pointing at freed memory when new throws.
        delete[] m_rowMemory;
        m_rowMemory = nullptr;
        m_rowMemorySize = 0;
        m_rowMemory = new unsigned char[needed];
        m_rowMemorySize = needed;
    }
    // The zeroing makes the previous row of the first row all 0, which PNG prediction takes as the
    // row above the image.
    std::memset(m_rowMemory, 0, needed);
    return m_rowMemory;
}

void FILT_PredictBase::ComputeLayout(unsigned long errorCode, const char* file) {
    if (!IsKnownPredictor(m_predictor)) {
        GLIB_OStringStream message;
        message << "Unrecognized Prediction: " << m_predictor;
        throw GLIB_Exception(errorCode, message.str().c_str(), file, __LINE__);
    }
    const int bits = m_bitsPerComponent;
    const bool tiffBits = bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
    // Sizes are worked in 64 bits, with negative parameters taken as 0, so the product cannot wrap
    // before the checks below reject it.
    const uint64_t bitsPerPixel =
        uint64_t(m_colors > 0 ? m_colors : 0) * uint64_t(bits > 0 ? bits : 0);
    // For example, Colors 3, BitsPerComponent 4 and Columns 5 give 12 bits a pixel and 60 bits a
    // row, so (60 + 7) / 8 = 8 bytes a row, and m_bytesPerPixel is (12 + 7) / 8 = 2.
    const uint64_t bytesPerRow = (bitsPerPixel * uint64_t(m_columns > 0 ? m_columns : 0) + 7) / 8;
    // The TIFF predictor takes only 1, 2, 4, 8 or 16 bits; the PNG predictors take any width from
    // 1 to 16.
    if (m_columns < 1 || m_colors < 1 || bits < 1 || bits > 16 || (m_predictor == 2 && !tiffBits) ||
        bytesPerRow > kLongestRow) {
        GLIB_OStringStream message;
        message << "Unsupported prediction parameters: Columns " << m_columns << ", Colors "
                << m_colors << ", BitsPerComponent " << bits;
        throw GLIB_Exception(errorCode, message.str().c_str(), file, __LINE__);
    }
    m_bytesPerPixel = static_cast<unsigned int>((bitsPerPixel + 7) / 8);
    m_bytesPerRow = static_cast<unsigned int>(bytesPerRow);
    // This fits in 32 bits: every component takes at least one bit, so the count is at most 8
    // times the capped row length.
    m_componentsPerRow = static_cast<unsigned int>(uint64_t(m_colors) * uint64_t(m_columns));
}

// Written as selections rather than branches: the choice is unpredictable on image data.
unsigned char FILT_PredictBase::Paeth(unsigned char a, unsigned char b, unsigned char c) {
    // With the estimate p = a + b - c, these are |p - a|, |p - b| and |p - c|. The bytes promote
    // to int, so nothing wraps.
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const unsigned char notA = pc < pb ? c : b;
    // Ties go to a, then b, then c. For example, a 10, b 20 and c 15 give p 15, pa 5, pb 5 and pc
    // 0, so c is returned.
    return pa <= pb && pa <= pc ? a : notA;
}

void FILT_PredictBase::DecodeTiffRow(const unsigned char* raw, unsigned char* out, unsigned int n,
                                     unsigned int colors, unsigned int bits,
                                     unsigned int components) {
    if (bits == 8) {
        // The first colors bytes have no left neighbour and stay as they are. Each later byte adds
        // the decoded byte colors places back; with three colours, out[3] = raw[3] + out[0].
        const unsigned int first = n < colors ? n : colors;
        std::memcpy(out, raw, first);
        for (unsigned int i = first; i < n; ++i) {
            out[i] = static_cast<unsigned char>(raw[i] + out[i - colors]);
        }
        return;
    }
    if (bits == 16) {
        const unsigned int samples = n / 2;
        // Copying all n bytes first keeps the first colors samples and any odd last byte as they
        // are; the sums wrap to 16 bits when written.
        std::memcpy(out, raw, n);
        for (unsigned int i = colors; i < samples; ++i) {
            WriteSample16(out + 2 * i,
                          ReadSample16(raw + 2 * i) + ReadSample16(out + 2 * (i - colors)));
        }
        return;
    }
    // The history is the last `colors` decoded components.
    components = std::min(components, n * 8 / bits);
    const unsigned int mask = FILT_g8BitRightMask[bits];
    std::memset(out, 0, n);
    FILT_BitComponent reader(const_cast<unsigned char*>(raw), bits);
    FILT_BitComponent writer(out, bits);
    // history starts at the row's first component and is read only from component colors on, so it
    // trails the writer by exactly colors components.
    FILT_BitComponent history(out, bits);
    // The count was cut to the whole components in n bytes, so a short last row is not read past
    // its end. For example, n 3 at 4 bits allows 6 components.
    for (unsigned int i = 0; i < components; ++i) {
        unsigned int value = reader.Get();
        if (i >= colors) {
            value += history.Get();
        }
        writer.Put(static_cast<unsigned char>(value & mask));
    }
}

void FILT_PredictBase::EncodeTiffRow(const unsigned char* in, unsigned char* out, unsigned int n,
                                     unsigned int colors, unsigned int bits,
                                     unsigned int components) {
    if (bits == 8) {
        const unsigned int first = n < colors ? n : colors;
        std::memcpy(out, in, first);
        for (unsigned int i = first; i < n; ++i) {
            // Differences are taken from the input, not from out. With one colour, bytes 5 and 3
            // give 5 and 254; decoding gives 5 and 254 + 5 = 259, which wraps to 3.
            out[i] = static_cast<unsigned char>(in[i] - in[i - colors]);
        }
        return;
    }
    if (bits == 16) {
        const unsigned int samples = n / 2;
        std::memcpy(out, in, n);
        for (unsigned int i = colors; i < samples; ++i) {
            WriteSample16(out + 2 * i,
                          ReadSample16(in + 2 * i) - ReadSample16(in + 2 * (i - colors)));
        }
        return;
    }
    components = std::min(components, n * 8 / bits);
    const unsigned int mask = FILT_g8BitRightMask[bits];
    std::memset(out, 0, n);
    FILT_BitComponent reader(const_cast<unsigned char*>(in), bits);
    FILT_BitComponent history(const_cast<unsigned char*>(in), bits);
    FILT_BitComponent writer(out, bits);
    for (unsigned int i = 0; i < components; ++i) {
        unsigned int value = reader.Get();
        if (i >= colors) {
            value -= history.Get();
        }
        writer.Put(static_cast<unsigned char>(value & mask));
    }
}

void FILT_PredictBase::DecodePngRow(int tag, const unsigned char* raw, const unsigned char* prev,
                                    unsigned char* out, unsigned int n, unsigned int bpp) {
    // The first bpp bytes have no left neighbour: Sub keeps them, Average halves only prev, and
    // Paeth reduces to Up because Paeth(0, b, 0) is b.
    const unsigned int first = n < bpp ? n : bpp;
    switch (tag) {
    case PNG_SUB:
        std::memcpy(out, raw, first);
        for (unsigned int i = first; i < n; ++i) {
            out[i] = static_cast<unsigned char>(raw[i] + out[i - bpp]);
        }
        break;
    case PNG_UP:
        for (unsigned int i = 0; i < n; ++i) {
            out[i] = static_cast<unsigned char>(raw[i] + prev[i]);
        }
        break;
    case PNG_AVERAGE:
        for (unsigned int i = 0; i < first; ++i) {
            out[i] = static_cast<unsigned char>(raw[i] + prev[i] / 2);
        }
        for (unsigned int i = first; i < n; ++i) {
            // The sum is done in int before halving, so prev 200 and left 100 give 150 rather than
            // a wrapped byte.
            out[i] = static_cast<unsigned char>(raw[i] + (prev[i] + out[i - bpp]) / 2);
        }
        break;
    case PNG_PAETH:
        for (unsigned int i = 0; i < first; ++i) {
            out[i] = static_cast<unsigned char>(raw[i] + prev[i]);
        }
        for (unsigned int i = first; i < n; ++i) {
            out[i] =
                static_cast<unsigned char>(raw[i] + Paeth(out[i - bpp], prev[i], prev[i - bpp]));
        }
        break;
    default:
        std::memcpy(out, raw, n);
        break;
    }
}

void FILT_PredictBase::EncodePngRow(int tag, const unsigned char* in, const unsigned char* prev,
                                    unsigned char* out, unsigned int n, unsigned int bpp) {
    const unsigned int first = n < bpp ? n : bpp;
    switch (tag) {
    case PNG_SUB:
        std::memcpy(out, in, first);
        for (unsigned int i = first; i < n; ++i) {
            out[i] = static_cast<unsigned char>(in[i] - in[i - bpp]);
        }
        break;
    case PNG_UP:
        for (unsigned int i = 0; i < n; ++i) {
            out[i] = static_cast<unsigned char>(in[i] - prev[i]);
        }
        break;
    case PNG_AVERAGE:
        for (unsigned int i = 0; i < first; ++i) {
            out[i] = static_cast<unsigned char>(in[i] - prev[i] / 2);
        }
        for (unsigned int i = first; i < n; ++i) {
            // Encoding predicts from in and prev, which are the values the decoder will have
            // rebuilt in out and in its previous row, so decoding gives the input back.
            out[i] = static_cast<unsigned char>(in[i] - (prev[i] + in[i - bpp]) / 2);
        }
        break;
    case PNG_PAETH:
        for (unsigned int i = 0; i < first; ++i) {
            out[i] = static_cast<unsigned char>(in[i] - prev[i]);
        }
        for (unsigned int i = first; i < n; ++i) {
            out[i] = static_cast<unsigned char>(in[i] - Paeth(in[i - bpp], prev[i], prev[i - bpp]));
        }
        break;
    default:
        std::memcpy(out, in, n);
        break;
    }
}
