/*
 * Holds the parameters that the DCT filters pass to libjpeg, converts Huffman and quantisation
 * tables between this filter's forms and libjpeg's, and turns libjpeg's errors into exceptions.
 * InstallErrorHandler must come before any libjpeg call, and each call then runs through Guarded,
 * whose setjmp is the target of ErrorExit's longjmp. EmitMessage keeps a warning for
 * LogNotedWarning to log once the call is back. The static callbacks find the filter through
 * client_data.
 */
#include "FILT_DCTBase.h"

#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

#include <cmath>
#include <cstring>

extern "C" {
// libjpeg's zig-zag to natural order table.
extern const int jpeg_natural_order[];
}

namespace {

const char* const kFile = "FILT_DCTBase";
constexpr unsigned long kEncoderError = 1130010;

} // namespace

// -1 marks colors, columns, rows and the colour transform as not set. Components start at 1x1
// sampling with no table, and a qFactor of 1 leaves tables unscaled.
FILT_DCTBase::FILT_DCTBase()
    : m_colors(-1), m_columns(-1), m_rows(-1), m_qFactor(1.0f), m_hasResolution(false),
      m_xResolution(0.0f), m_yResolution(0.0f), m_quantTables(), m_acHuffTables(), m_dcHuffTables(),
      m_colorTransform(-1), m_huffTablesGiven(false), m_quantTablesGiven(false), m_acTableGiven(),
      m_dcTableGiven(), m_quantTableGiven(), m_errorMgr(), m_warningNoted(false) {
    for (Component& component : m_components) {
        component = Component{1, 1, -1, -1, -1};
    }
    m_jpegMessage[0] = '\0';
    m_warning[0] = '\0';
}

// Only the upper bound is checked: a negative count is stored, and ComponentCount reads it as 0,
// so the per-component setters then copy nothing.
void FILT_DCTBase::SetColors(int colors) {
    if (colors > kComponentSlots) {
        GLIB_OStringStream text;
        text << "FILT_DCTBase: " << colors << " colour components, but only " << kComponentSlots
             << " are supported";
        throw GLIB_Exception(kEncoderError, text.str().c_str(), kFile, __LINE__);
    }
    m_colors = colors;
}

int FILT_DCTBase::ComponentCount() const {
    return m_colors < 0 ? 0 : m_colors;
}

// Reads one entry per component, so the array must hold ComponentCount entries; before SetColors
// it reads none.
void FILT_DCTBase::SetHSamples(const int* samples) {
    for (int i = 0; i < ComponentCount(); ++i) {
        m_components[i].hSamples = samples[i];
    }
}

void FILT_DCTBase::SetVSamples(const int* samples) {
    for (int i = 0; i < ComponentCount(); ++i) {
        m_components[i].vSamples = samples[i];
    }
}

void FILT_DCTBase::SetQuantTableMap(const int* tables) {
    for (int i = 0; i < ComponentCount(); ++i) {
        m_components[i].quantTable = tables[i];
    }
}

void FILT_DCTBase::SetACHuffTableMap(const int* tables) {
    for (int i = 0; i < ComponentCount(); ++i) {
        m_components[i].acTable = tables[i];
    }
}

void FILT_DCTBase::SetDCHuffTableMap(const int* tables) {
    for (int i = 0; i < ComponentCount(); ++i) {
        m_components[i].dcTable = tables[i];
    }
}

void FILT_DCTBase::CheckTableIndex(int i) const {
    if (i < 0 || i >= kTableSlots) {
        GLIB_OStringStream text;
        text << "FILT_DCTBase: table number " << i << " is not between 0 and " << kTableSlots - 1;
        throw GLIB_Exception(kEncoderError, text.str().c_str(), kFile, __LINE__);
    }
}

// The per-slot flag records which tables were given; m_quantTablesGiven records that any was.
void FILT_DCTBase::SetQuantTable(int i, const QuantTableStruct& table) {
    CheckTableIndex(i);
    m_quantTables[i] = table;
    m_quantTableGiven[i] = true;
    m_quantTablesGiven = true;
}

// AC and DC tables share m_huffTablesGiven, so giving either kind sets it.
void FILT_DCTBase::SetACHuffTable(int i, const HuffTable& table) {
    CheckTableIndex(i);
    m_acHuffTables[i] = table;
    m_acTableGiven[i] = true;
    m_huffTablesGiven = true;
}

void FILT_DCTBase::SetDCHuffTable(int i, const HuffTable& table) {
    CheckTableIndex(i);
    m_dcHuffTables[i] = table;
    m_dcTableGiven[i] = true;
    m_huffTablesGiven = true;
}

void FILT_DCTBase::SetResolution(float x, float y) {
    m_xResolution = x;
    m_yResolution = y;
    m_hasResolution = true;
}

// Either pointer may be null to skip that value; neither is written when false is returned.
bool FILT_DCTBase::Resolution(float* x, float* y) const {
    if (!m_hasResolution) {
        return false;
    }
    if (x != nullptr) {
        *x = m_xResolution;
    }
    if (y != nullptr) {
        *y = m_yResolution;
    }
    return true;
}

// libjpeg's bits[k] counts the codes of length k and leaves bits[0] unused, so the counts move up
// one place. sent_table FALSE makes libjpeg write the table.
void FILT_DCTBase::CopyFiltToJpeg(const HuffTable& from, JHUFF_TBL* to) const {
    to->bits[0] = 0;
    std::memcpy(to->bits + 1, from.counts, sizeof from.counts);
    std::memcpy(to->huffval, from.values, sizeof from.values);
    to->sent_table = FALSE;
}

// Each value is scaled by m_qFactor, rounded half up and moved from zig-zag to natural order: 10
// with a qFactor of 0.25 gives 3.0 and becomes 3.
void FILT_DCTBase::CopyFiltToJpeg(const QuantTableStruct& from, unsigned int* to) const {
    for (int k = 0; k < DCTSIZE2; ++k) {
        // Out of range (or not a number) would make the conversion undefined; libjpeg limits
        // the values to 1 to 255 afterwards anyway.
        double value = static_cast<double>(from.values[k]) * m_qFactor + 0.5;
        if (!(value >= 0.0)) {
            value = 0.0;
        } else if (value > 32767.0) {
            value = 32767.0;
        }
        to[jpeg_natural_order[k]] = static_cast<unsigned int>(value);
    }
}

void FILT_DCTBase::CopyJpegToFilt(const JHUFF_TBL* from, HuffTable& to) const {
    if (from == nullptr) {
        to = HuffTable();
        return;
    }
    std::memcpy(to.counts, from->bits + 1, sizeof to.counts);
    std::memcpy(to.values, from->huffval, sizeof to.values);
}

// Dividing by m_qFactor undoes the scaling of CopyFiltToJpeg, up to its rounding.
void FILT_DCTBase::CopyJpegToFilt(const JQUANT_TBL* from, QuantTableStruct& to) const {
    if (from == nullptr) {
        to = QuantTableStruct();
        return;
    }
    for (int k = 0; k < DCTSIZE2; ++k) {
        to.values[k] = static_cast<float>(from->quantval[jpeg_natural_order[k]]) / m_qFactor;
    }
}

// cinfo->err then points into this filter, so the libjpeg object must not be used once the filter
// is gone. With trace_level 0, EmitMessage notes only the first warning.
void FILT_DCTBase::InstallErrorHandler(j_common_ptr cinfo) {
    jpeg_std_error(&m_errorMgr);
    m_errorMgr.error_exit = ErrorExit;
    m_errorMgr.emit_message = EmitMessage;
    m_errorMgr.output_message = OutputMessage;
    m_errorMgr.trace_level = 0;
    cinfo->err = &m_errorMgr;
    cinfo->client_data = this;
}

// setjmp returns nonzero only when ErrorExit jumps back during call; result is then left
// unchanged.
bool FILT_DCTBase::Guarded(int (*call)(void* filter), int* result) {
    if (setjmp(m_errorJump) != 0) {
        LogNotedWarning();
        return false;
    }
    const int value = call(this);
    if (result != nullptr) {
        *result = value;
    }
    LogNotedWarning();
    return true;
}

void FILT_DCTBase::LogNotedWarning() {
    if (m_warningNoted) {
        m_warningNoted = false;
        GLIB_LogMessage::Log(GLIB_WARNING, m_warning, kFile, __LINE__);
    }
}

// m_jpegMessage is this filter's own buffer, so it stays valid after jpeg_destroy frees libjpeg's
// memory; cinfo must not be used after this call.
void FILT_DCTBase::ThrowJpegError(j_common_ptr cinfo, unsigned long code, int line) {
    GLIB_LogMessage::Log(GLIB_ERROR, m_jpegMessage, kFile, line);
    jpeg_destroy(cinfo);
    throw GLIB_Exception(code, m_jpegMessage, kFile, line);
}

// libjpeg requires error_exit not to return. The jump unwinds to Guarded with the formatted
// message in m_jpegMessage.
void FILT_DCTBase::ErrorExit(j_common_ptr cinfo) {
    FILT_DCTBase* filter = static_cast<FILT_DCTBase*>(cinfo->client_data);
    (*cinfo->err->format_message)(cinfo, filter->m_jpegMessage);
    std::longjmp(filter->m_errorJump, 1);
}

// Negative levels are warnings. Only the first warning since num_warnings was zero is formatted
// and noted, but every warning is counted.
void FILT_DCTBase::EmitMessage(j_common_ptr cinfo, int msgLevel) {
    if (msgLevel >= 0) {
        return; // trace messages: trace_level stays 0
    }
    jpeg_error_mgr* err = cinfo->err;
    if (err->num_warnings == 0 || err->trace_level >= 3) {
        FILT_DCTBase* filter = static_cast<FILT_DCTBase*>(cinfo->client_data);
        (*err->format_message)(cinfo, filter->m_warning);
        filter->m_warningNoted = true;
    }
    ++err->num_warnings;
}

// Formatting into a local buffer and dropping it replaces libjpeg's default of printing the
// message to stderr.
void FILT_DCTBase::OutputMessage(j_common_ptr cinfo) {
    char ignored[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, ignored);
}
