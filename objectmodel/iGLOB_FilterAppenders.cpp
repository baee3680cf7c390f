/*
 * Builds the decoding and encoding filters for CCITTFax, DCT and Flate streams from a parameter
 * dictionary and joins each behind an existing chain. Each builder first takes the incoming chain
 * into a TMPL_AutoPtr, then reads and range-checks its parameters and makes its filter. Both
 * pointers are released only in the final iGLOB_Concat call, so the chain stays held until then.
 * The Flate builders also add a predictor filter when Predictor is not 1. Decoding places it after
 * Flate and encoding places it before.
 */
#include "iGLOB_FilterAppenders.h"

#include "FILT_CCITTFaxDecode.h"
#include "FILT_CCITTFaxEncode.h"
#include "FILT_DCTDecode.h"
#include "FILT_DCTEncode.h"
#include "FILT_FlateDecode.h"
#include "FILT_FlateEncode.h"
#include "FILT_PredictDecode.h"
#include "FILT_PredictEncode.h"
#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLOB_Keys.h"
#include "GLOB_Object.h"
#include "TMPL_AutoPtr.h"
#include "iGLOB_DCTParams.h"

#include <cstdint>

namespace {
// The source name that this file's allocations and log entries carry.
const char kFile[] = "GLOB_Filter";
// The longest predictor row the predictor filters take.
const uint64_t kLongestPredictorRow = uint64_t(1) << 26;

// The CCITTFax entries shared by the decoder and encoder builders, with the defaults that
// ReadCCITTParams gives to absent keys.
struct CCITTParams {
    int k;
    bool endOfLine;
    bool encodedByteAlign;
    int columns;
    int rows;
    bool endOfBlock;
    bool blackIs1;
};

CCITTParams ReadCCITTParams(const GLOB_Object& params) {
    CCITTParams p;
    p.k = params.GetAsInteger(GLOB_KeyFilterK, 0);
    p.endOfLine = params.GetAsBoolean(GLOB_KeyFilterEndOfLine, false);
    p.encodedByteAlign = params.GetAsBoolean(GLOB_KeyFilterEncodedByteAlign, false);
    p.columns = params.GetAsInteger(GLOB_KeyFilterColumns, 1728);
    p.rows = params.GetAsInteger(GLOB_KeyFilterRows, 0);
    p.endOfBlock = params.GetAsBoolean(GLOB_KeyFilterEndOfBlock, true);
    p.blackIs1 = params.GetAsBoolean(GLOB_KeyFilterBlackIs1, false);
    // A positive K is only warned about here; the value still goes on to the filter's Reset.
    if (p.k > 0) {
        GLIB_OStringStream text;
        text << "CCITTFax: K value of " << p.k << " (G3-2D) not supported";
        GLIB_LogMessage::Log(GLIB_WARNING, text.str().c_str(), kFile, __LINE__);
    }
    return p;
}

// A Predictor of 1 means no predictor filter is made; any other value is handed to SetPredictor
// without further check here.
struct PredictorParams {
    int bitsPerComponent;
    int columns;
    int colors;
    int predictor;
};

// A row of the predictor must have a size: refused before any filter is made.
void CheckPredictorRow(const PredictorParams& p) {
    // Negative factors count as zero in the 64-bit product. Example: 3 colors of 8 bits over 1000
    // columns give 24000 bits, a row of (24000 + 7) / 8 = 3000 bytes, far below 2^26.
    const uint64_t bits = uint64_t(p.colors > 0 ? p.colors : 0) *
                          uint64_t(p.bitsPerComponent > 0 ? p.bitsPerComponent : 0) *
                          uint64_t(p.columns > 0 ? p.columns : 0);
    // BitsPerComponent must lie in 1..16, and the row, rounded up to whole bytes, may not exceed
    // kLongestPredictorRow.
    if (p.columns < 1 || p.colors < 1 || p.bitsPerComponent < 1 || p.bitsPerComponent > 16 ||
        (bits + 7) / 8 > kLongestPredictorRow) {
        GLIB_OStringStream text;
        text << "Predictor parameters out of range: Columns " << p.columns << ", Colors "
             << p.colors << ", BitsPerComponent " << p.bitsPerComponent;
        // Does not return, so no predictor is made from these values.
        iGLOB_FilterError(GLOB_ErrFilterParams, text, __LINE__);
    }
}

// The Flate filters' parameters; a predictor's row size is checked.
PredictorParams ReadPredictorParams(const GLOB_Object& params) {
    PredictorParams p;
    p.bitsPerComponent = params.GetAsInteger(GLOB_KeyFilterBitsPerComponent, 8);
    p.columns = params.GetAsInteger(GLOB_KeyFilterColumns, 1);
    p.colors = params.GetAsInteger(GLOB_KeyFilterColors, 1);
    p.predictor = params.GetAsInteger(GLOB_KeyFilterPredictor, 1);
    // The row is only checked when a predictor will use Colors, Columns and BitsPerComponent;
    // plain Flate never reads them again.
    if (p.predictor != 1) {
        CheckPredictorRow(p);
    }
    return p;
}

template <class Predict>
FILT_Filter* NewPredictor(const PredictorParams& p) {
    auto* filter = new (__LINE__, kFile) Predict;
    filter->SetPredictor(p.predictor);
    filter->SetColumns(p.columns);
    filter->SetColors(p.colors);
    filter->SetBitsPerComponent(p.bitsPerComponent);
    return filter;
}
} // namespace

FILT_Filter* iGLOB_AppendCCITTFaxDecode(const GLOB_Object& params, FILT_Filter* chain) {
    // The chain is held from the start, so it is not left ownerless when a check below fails.
    TMPL_AutoPtr<FILT_Filter> held(chain);
    const CCITTParams p = ReadCCITTParams(params);
    // A non-zero DamagedRowsBeforeError is only logged; the decoder is built as if it were 0.
    if (params.GetAsInteger(GLOB_KeyFilterDamagedRowsBeforeError, 0) != 0) {
        GLIB_LogMessage::Log(GLIB_WARNING,
                             "CCITTFax: non zero DamagedRowsBeforeError not supported, ignoring",
                             kFile, __LINE__);
    }
    TMPL_AutoPtr<FILT_CCITTFaxDecode> decoder(new (__LINE__, kFile) FILT_CCITTFaxDecode);
    // A false Reset means the decoder refused the parameters; its own message is added to the
    // error text.
    if (!decoder->Reset(p.k, p.endOfLine, p.encodedByteAlign, p.endOfBlock, p.blackIs1, p.rows,
                        p.columns, true, false, 0, 0, true)) {
        GLIB_OStringStream text;
        text << "CCITTFax: parameters refused: " << decoder->Message();
        iGLOB_FilterError(GLOB_ErrFilterParams, text, __LINE__);
    }
    // From here iGLOB_Concat owns both filters, even when joining them fails.
    return iGLOB_Concat(held.Release(), decoder.Release());
}

FILT_Filter* iGLOB_AppendCCITTFaxEncode(const GLOB_Object& params, FILT_Filter* chain) {
    TMPL_AutoPtr<FILT_Filter> held(chain);
    const CCITTParams p = ReadCCITTParams(params);
    TMPL_AutoPtr<FILT_CCITTFaxEncode> encoder(new (__LINE__, kFile) FILT_CCITTFaxEncode);
    encoder->Reset(p.k, p.endOfLine, p.encodedByteAlign, p.endOfBlock, p.blackIs1, p.rows,
                   p.columns);
    return iGLOB_Concat(held.Release(), encoder.Release());
}

FILT_Filter* iGLOB_AppendDCTDecode(const GLOB_Object& params, FILT_Filter* chain) {
    TMPL_AutoPtr<FILT_Filter> held(chain);
    TMPL_AutoPtr<FILT_DCTDecode> decoder(new (__LINE__, kFile) FILT_DCTDecode);
    // ColorTransform is set only when the key is present, so otherwise the decoder keeps its own
    // setting.
    if (params.HasKey(GLOB_KeyFilterColorTransform)) {
        decoder->SetColorTransform(params.GetAsInteger(GLOB_KeyFilterColorTransform));
    }
    return iGLOB_Concat(held.Release(), decoder.Release());
}

namespace {
// Only the keys that are present replace the encoder's tables. Each parsed table is stored at its
// position 0..count-1. The maps start zeroed, so any slot the parser leaves unset refers to table
// 0.
void ApplyDCTTables(const GLOB_Object& params, int colors, FILT_DCTEncode& encoder) {
    if (params.HasKey(GLOB_KeyFilterQuantTables)) {
        int map[FILT_DCTBase::kComponentSlots] = {};
        FILT_DCTBase::QuantTableStruct tables[FILT_DCTBase::kTableSlots];
        int count = 0;
        iGLOB_ParseDCTQuantTables(params.Get(GLOB_KeyFilterQuantTables), colors, map, tables,
                                  &count);
        for (int i = 0; i < count; ++i) {
            encoder.SetQuantTable(i, tables[i]);
        }
        encoder.SetQuantTableMap(map);
    }
    if (params.HasKey(GLOB_KeyFilterHuffTables)) {
        const GLOB_Object entry = params.Get(GLOB_KeyFilterHuffTables);
        int dcMap[FILT_DCTBase::kComponentSlots] = {};
        int acMap[FILT_DCTBase::kComponentSlots] = {};
        FILT_DCTBase::HuffTable dcTables[FILT_DCTBase::kTableSlots];
        FILT_DCTBase::HuffTable acTables[FILT_DCTBase::kTableSlots];
        int dcCount = 0;
        int acCount = 0;
        // The same entry is parsed twice: once as class 0 for the DC tables and once as class 1
        // for the AC tables. Each pass has its own map and count.
        iGLOB_ParseDCTHuffTables(entry, colors, 0, dcMap, dcTables, &dcCount);
        iGLOB_ParseDCTHuffTables(entry, colors, 1, acMap, acTables, &acCount);
        for (int i = 0; i < acCount; ++i) {
            encoder.SetACHuffTable(i, acTables[i]);
        }
        encoder.SetACHuffTableMap(acMap);
        for (int i = 0; i < dcCount; ++i) {
            encoder.SetDCHuffTable(i, dcTables[i]);
        }
        encoder.SetDCHuffTableMap(dcMap);
    }
}
} // namespace

FILT_Filter* iGLOB_AppendDCTEncode(const GLOB_Object& params, FILT_Filter* chain) {
    TMPL_AutoPtr<FILT_Filter> held(chain);
    TMPL_AutoPtr<FILT_DCTEncode> encoder(new (__LINE__, kFile) FILT_DCTEncode);
    // Colors, Columns and Rows are read without defaults.
    const int colors = params.GetAsInteger(GLOB_KeyFilterColors);
    encoder->SetColumns(params.GetAsInteger(GLOB_KeyFilterColumns));
    encoder->SetRows(params.GetAsInteger(GLOB_KeyFilterRows));
    // More colors than component slots would overrun the per-component arrays below.
    if (colors > FILT_DCTBase::kComponentSlots) {
        GLIB_OStringStream text;
        text << "Expecting Colors to be at most " << FILT_DCTBase::kComponentSlots << ". Found "
             << colors;
        iGLOB_FilterError(GLOB_ErrFilterParams, text, __LINE__);
    }
    encoder->SetColors(colors);
    // With no colors there is nothing to sample or map, so the encoder is joined with only its
    // size and color count set.
    if (colors <= 0) {
        return iGLOB_Concat(held.Release(), encoder.Release());
    }
    int hSamples[FILT_DCTBase::kComponentSlots] = {};
    int vSamples[FILT_DCTBase::kComponentSlots] = {};
    iGLOB_ParseDCTSamples(params, GLOB_KeyFilterHSamples, colors, hSamples);
    iGLOB_ParseDCTSamples(params, GLOB_KeyFilterVSamples, colors, vSamples);
    // Each component adds HSamples times VSamples. Example: three colors sampled 2x2, 1x1 and 1x1
    // sum to 4 + 1 + 1 = 6 and pass, while 2x2 for all three gives 12 and is refused.
    int sum = 0;
    for (int i = 0; i < colors; ++i) {
        sum += hSamples[i] * vSamples[i];
    }
    if (sum > 10) {
        GLIB_OStringStream text;
        text << "Sum of products of HSamples and VSamples must be <= 10. Found: " << sum;
        iGLOB_FilterError(GLOB_ErrFilterParams, text, __LINE__);
    }
    encoder->SetHSamples(hSamples);
    encoder->SetVSamples(vSamples);
    // QFactor defaults to 1.0 and is narrowed to float.
    encoder->SetQFactor(static_cast<float>(params.GetAsReal(GLOB_KeyFilterQFactor, 1.0)));
    ApplyDCTTables(params, colors, *encoder);
    // ColorTransform defaults to 1 for three colors and to 0 otherwise.
    encoder->SetColorTransform(
        params.GetAsInteger(GLOB_KeyFilterColorTransform, colors == 3 ? 1 : 0));
    return iGLOB_Concat(held.Release(), encoder.Release());
}

FILT_Filter* iGLOB_AppendFlateDecode(const GLOB_Object& params, FILT_Filter* chain) {
    TMPL_AutoPtr<FILT_Filter> held(chain);
    const PredictorParams p = ReadPredictorParams(params);
    // Decoding inflates first and then undoes the predictor, the reverse of the order in
    // iGLOB_AppendFlateEncode.
    FILT_Filter* flate = new (__LINE__, kFile) FILT_FlateDecode;
    // The joined chain is held again, so it is not left ownerless if making the predictor fails.
    held.Reset(iGLOB_Concat(held.Release(), flate));
    if (p.predictor == 1) {
        return held.Release();
    }
    FILT_Filter* predictor = NewPredictor<FILT_PredictDecode>(p);
    return iGLOB_Concat(held.Release(), predictor);
}

FILT_Filter* iGLOB_AppendFlateEncode(const GLOB_Object& params, FILT_Filter* chain) {
    TMPL_AutoPtr<FILT_Filter> held(chain);
    const PredictorParams p = ReadPredictorParams(params);
    // Encoding predicts before compressing, so the predictor joins the chain ahead of Flate.
    if (p.predictor != 1) {
        FILT_Filter* predictor = NewPredictor<FILT_PredictEncode>(p);
        held.Reset(iGLOB_Concat(held.Release(), predictor));
    }
    FILT_Filter* flate = new (__LINE__, kFile) FILT_FlateEncode;
    return iGLOB_Concat(held.Release(), flate);
}
