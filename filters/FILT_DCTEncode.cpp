/*
 * Encodes lines of gray, RGB or CMYK samples into JPEG through libjpeg, one input line per libjpeg
 * call. ProcessBytes moves from NEW through LINES and FINISHING to DONE. The first call with
 * enough output room sets up the compressor and writes the headers; later calls pass one whole
 * line at a time; the last writes the trailer and flags end of data. Each libjpeg call is
 * bracketed by UpdateDestinationManager and UpdateOutputBuffer, which point libjpeg at outBuf's
 * free room and then count what it wrote. Each libjpeg call goes through Run, which leaves the
 * filter FAILED and calls ThrowJpegError when Guarded reports an error.
 */
#include "FILT_DCTEncode.h"

#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

#include <cstring>

namespace {

const char* const kFile = "FILT_DCTEncode";
constexpr unsigned long kEncoderError = 1130010;
constexpr char kResolutionId[] = "TalvDunmir:resolution";
// The id is padded with zeros to 24 bytes; the two 4-byte numbers that follow make the marker 32
// bytes.
constexpr unsigned int kResolutionIdSize = 24;
constexpr unsigned int kResolutionMarkerSize = 32;
constexpr int kMaxDimension = 65500;

// Writes the float's IEEE bits most significant byte first, whatever the host's byte order; e.g.
// 1.0f, bits 0x3F800000, gives 3F 80 00 00.
void PutFloat(unsigned char* out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
    }
}

// Inverse of PutFloat: rebuilds the bits from four big-endian bytes, then reinterprets them as a
// float.
float GetFloat(const unsigned char* in) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits = (bits << 8) | in[i];
    }
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// The libjpeg object is created only in Initialize, so m_jpegCreated starts false and the
// destructor skips jpeg_destroy when it never ran.
FILT_DCTEncode::FILT_DCTEncode()
    : m_jpegCreated(false), m_cinfo(), m_destMgr(), m_destBuffer(nullptr), m_scaledTable(),
      m_tableIndex(0), m_state(NEW) {}

FILT_DCTEncode::~FILT_DCTEncode() {
    if (m_jpegCreated) {
        jpeg_destroy(reinterpret_cast<j_common_ptr>(&m_cinfo));
    }
}

const char* FILT_DCTEncode::Name() const {
    return "FILT_DCTEncode";
}

void FILT_DCTEncode::Fail(const char* text, int line) {
    m_state = FAILED;
    throw GLIB_Exception(kEncoderError, text, kFile, line);
}

// E.g. with Rows 100 and input ending after 60 lines, the text reads "Expecting 100 lines,
// received 60".
void FILT_DCTEncode::InsufficientData(int line) {
    GLIB_OStringStream text;
    text << "Insufficient data passed to JPEG encoder. "
         << "Expecting " << m_cinfo.image_height << " lines, received " << m_cinfo.next_scanline;
    Fail(text.str().c_str(), line);
}

void FILT_DCTEncode::Run(int (*call)(void* filter), int* result) {
    if (!Guarded(call, result)) {
        m_state = FAILED;
        m_destBuffer = nullptr;
        ThrowJpegError(reinterpret_cast<j_common_ptr>(&m_cinfo), kEncoderError, __LINE__);
    }
}

void FILT_DCTEncode::DestMgrInit(j_compress_ptr) {}

// Returning FALSE makes libjpeg suspend instead of flushing, so the current call stops and is made
// again with fresh room.
boolean FILT_DCTEncode::DestMgrEmptyOutput(j_compress_ptr) {
    return FALSE; // suspend: the output buffer is full
}

void FILT_DCTEncode::DestMgrTerm(j_compress_ptr) {}

void FILT_DCTEncode::UpdateDestinationManager(FILT_FilterBuffer& outBuf) {
    m_destMgr.next_output_byte = outBuf.PutPtr();
    m_destMgr.free_in_buffer = outBuf.SpaceRemaining();
    m_destBuffer = &outBuf;
}

// libjpeg advanced next_output_byte past what it wrote; that distance from outBuf's write position
// is the count produced.
void FILT_DCTEncode::UpdateOutputBuffer(FILT_FilterBuffer& outBuf) {
    outBuf.Produce(static_cast<unsigned int>(m_destMgr.next_output_byte - outBuf.PutPtr()));
    m_destBuffer = nullptr;
}

// Checks the parameters before touching libjpeg, so an unusable image fails without creating a
// compressor.
void FILT_DCTEncode::Initialize() {
    if (m_columns < 1 || m_columns > kMaxDimension || m_rows < 1 || m_rows > kMaxDimension ||
        m_colors < 1) {
        GLIB_OStringStream text;
        text << "FILT_DCTEncode: unusable image parameters: Columns " << m_columns << ", Rows "
             << m_rows << ", Colors " << m_colors;
        Fail(text.str().c_str(), __LINE__);
    }
    // A second Initialize on the same filter destroys the earlier compressor before the struct is
    // zeroed over it.
    if (m_jpegCreated) {
        jpeg_destroy(reinterpret_cast<j_common_ptr>(&m_cinfo));
        m_jpegCreated = false;
    }
    std::memset(&m_cinfo, 0, sizeof m_cinfo);
    // The error handler is installed before jpeg_CreateCompress so that errors during creation are
    // caught too.
    InstallErrorHandler(reinterpret_cast<j_common_ptr>(&m_cinfo));
    Run(+[](void* filter) {
        FILT_DCTEncode* self = static_cast<FILT_DCTEncode*>(filter);
        jpeg_CreateCompress(&self->m_cinfo, JPEG_LIB_VERSION, sizeof self->m_cinfo);
        return 0;
    });
    m_jpegCreated = true;
    m_destMgr.init_destination = DestMgrInit;
    m_destMgr.empty_output_buffer = DestMgrEmptyOutput;
    m_destMgr.term_destination = DestMgrTerm;
    m_cinfo.dest = &m_destMgr;

    m_cinfo.image_width = static_cast<JDIMENSION>(m_columns);
    m_cinfo.image_height = static_cast<JDIMENSION>(m_rows);
    m_cinfo.input_components = m_colors;
    J_COLOR_SPACE jpegSpace = JCS_UNKNOWN;
    switch (m_colors) {
    case 1:
        m_cinfo.in_color_space = JCS_GRAYSCALE;
        jpegSpace = JCS_GRAYSCALE;
        break;
    case 3:
        m_cinfo.in_color_space = JCS_RGB;
        // For three colors a negative ColorTransform counts as 1 and selects YCbCr; for four
        // colors only exactly 1 selects YCCK.
        jpegSpace = m_colorTransform == 1 || m_colorTransform < 0 ? JCS_YCbCr : JCS_RGB;
        break;
    case 4:
        m_cinfo.in_color_space = JCS_CMYK;
        jpegSpace = m_colorTransform == 1 ? JCS_YCCK : JCS_CMYK;
        break;
    default:
        m_cinfo.in_color_space = JCS_UNKNOWN;
        break;
    }
    // One tuple is one whole line: e.g. 100 columns of RGB make 300-sample lines.
    m_rowReader.Reset(static_cast<unsigned int>(m_columns * m_colors));
    Run(+[](void* filter) {
        jpeg_set_defaults(&static_cast<FILT_DCTEncode*>(filter)->m_cinfo);
        return 0;
    });
    // jpeg_set_defaults derives jpeg_color_space from in_color_space; jpeg_set_colorspace is
    // called only when the wanted space differs.
    if (m_cinfo.jpeg_color_space != jpegSpace) {
        m_cinfo.jpeg_color_space = jpegSpace; // read by the call below
        Run(+[](void* filter) {
            FILT_DCTEncode* self = static_cast<FILT_DCTEncode*>(filter);
            jpeg_set_colorspace(&self->m_cinfo, self->m_cinfo.jpeg_color_space);
            return 0;
        });
    }
    // Runs after jpeg_set_colorspace, which resets sampling factors and table numbers and would
    // undo these settings.
    ApplyComponents();
    if (m_quantTablesGiven) {
        ApplyQuantTables();
    }
    if (m_huffTablesGiven) {
        ApplyHuffTables();
    }
}

void FILT_DCTEncode::ApplyComponents() {
    for (int i = 0; i < m_colors && i < m_cinfo.num_components; ++i) {
        jpeg_component_info& info = m_cinfo.comp_info[i];
        Component& given = m_components[i];
        // A wanted value of at least least overrides libjpeg's; a smaller one, such as hSamples 0,
        // is replaced by libjpeg's setting, so m_components ends up holding what is used.
        auto apply = [](int& wanted, int& actual, int least) {
            if (wanted >= least) {
                actual = wanted;
            } else {
                wanted = actual;
            }
        };
        apply(given.hSamples, info.h_samp_factor, 1);
        apply(given.vSamples, info.v_samp_factor, 1);
        apply(given.quantTable, info.quant_tbl_no, 0);
        apply(given.acTable, info.ac_tbl_no, 0);
        apply(given.dcTable, info.dc_tbl_no, 0);
    }
}

// Runs after jpeg_set_defaults, so slots not given receive libjpeg's default tables, copied back
// into m_quantTables.
void FILT_DCTEncode::ApplyQuantTables() {
    for (int i = 0; i < kTableSlots; ++i) {
        if (!m_quantTableGiven[i]) {
            CopyJpegToFilt(m_cinfo.quant_tbl_ptrs[i], m_quantTables[i]);
            continue;
        }
        CopyFiltToJpeg(m_quantTables[i], m_scaledTable);
        // The index and table go through members because Run takes a captureless function that
        // sees only the filter.
        m_tableIndex = i;
        Run(+[](void* filter) {
            FILT_DCTEncode* self = static_cast<FILT_DCTEncode*>(filter);
            // Scale 100 installs the values unscaled; TRUE makes libjpeg limit them to baseline's
            // 1 to 255.
            jpeg_add_quant_table(&self->m_cinfo, self->m_tableIndex, self->m_scaledTable, 100,
                                 TRUE);
            return 0;
        });
    }
}

void FILT_DCTEncode::ApplyHuffTables() {
    j_common_ptr common = reinterpret_cast<j_common_ptr>(&m_cinfo);
    for (int i = 0; i < kTableSlots; ++i) {
        // Index 0 is the AC table and index 1 the DC table of slot i, in every array below.
        JHUFF_TBL** tables[2] = {&m_cinfo.ac_huff_tbl_ptrs[i], &m_cinfo.dc_huff_tbl_ptrs[i]};
        const bool given[2] = {m_acTableGiven[i], m_dcTableGiven[i]};
        HuffTable* filtTables[2] = {&m_acHuffTables[i], &m_dcHuffTables[i]};
        for (int kind = 0; kind < 2; ++kind) {
            if (!given[kind]) {
                CopyJpegToFilt(*tables[kind], *filtTables[kind]);
                continue;
            }
            // Slots beyond the defaults that jpeg_set_defaults fills have no table yet, so one is
            // allocated on the compressor's memory.
            if (*tables[kind] == nullptr) {
                *tables[kind] = jpeg_alloc_huff_table(common);
            }
            CopyFiltToJpeg(*filtTables[kind], *tables[kind]);
        }
    }
}

// jpeg_write_marker is accepted only after jpeg_start_compress and before the first scanline,
// which is where ProcessBytes calls this.
void FILT_DCTEncode::write_TalvDunmir_resolution_marker(j_compress_ptr cinfo, float x, float y) {
    unsigned char data[kResolutionMarkerSize] = {};
    std::memcpy(data, kResolutionId, sizeof kResolutionId - 1);
    PutFloat(data + kResolutionIdSize, x);
    PutFloat(data + kResolutionIdSize + 4, y);
    jpeg_write_marker(cinfo, JPEG_APP0 + 1, data, kResolutionMarkerSize);
}

// Only the first APP1 marker is looked at; if it is too short or has another id, the result is
// false even when a later APP1 would match. The marker must have been kept with jpeg_save_markers
// to be on marker_list.
bool FILT_DCTEncode::read_TalvDunmir_resolution_marker(j_decompress_ptr cinfo, float* x, float* y) {
    for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1) {
            continue;
        }
        // The comparison includes the id's terminating zero, which the writer leaves in place from
        // its zeroed array.
        if (marker->data_length < kResolutionMarkerSize ||
            std::memcmp(marker->data, kResolutionId, sizeof kResolutionId) != 0) {
            return false;
        }
        if (x != nullptr) {
            *x = GetFloat(marker->data + kResolutionIdSize);
        }
        if (y != nullptr) {
            *y = GetFloat(marker->data + kResolutionIdSize + 4);
        }
        return true;
    }
    return false;
}

void FILT_DCTEncode::ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) {
    switch (m_state) {
    case DONE:
        outBuf.SetEOD(true);
        return;
    case FAILED:
        throw GLIB_Exception(kEncoderError, "FILT_DCTEncode: called again after an error", kFile,
                             __LINE__);
    case NEW: {
        // jpeg_start_compress writes the tables and frame header and cannot suspend, so nothing
        // starts until this much room is free.
        if (outBuf.SpaceRemaining() < kMinOutputRoom) {
            return;
        }
        Initialize();
        UpdateDestinationManager(outBuf);
        Run(+[](void* filter) {
            jpeg_start_compress(&static_cast<FILT_DCTEncode*>(filter)->m_cinfo, TRUE);
            return 0;
        });
        if (m_hasResolution) {
            Run(+[](void* filter) {
                FILT_DCTEncode* self = static_cast<FILT_DCTEncode*>(filter);
                write_TalvDunmir_resolution_marker(&self->m_cinfo, self->m_xResolution,
                                                   self->m_yResolution);
                return 0;
            });
        }
        UpdateOutputBuffer(outBuf);
        m_state = LINES;
        break;
    }
    default:
        break;
    }

    // The row reader only yields whole lines, so a partial line waits in inBuf until the rest
    // arrives.
    m_rowReader.AssignNextBuffer(&inBuf);
    for (;;) {
        const bool lineAvailable = m_rowReader.ContigTuplesAvailable() > 0;
        switch (m_state) {
        case LINES: {
            if (!lineAvailable) {
                // With input at its end and fewer than Rows lines written, the image can never be
                // completed.
                if (m_rowReader.m_eodSeen) { // the input ended before the last line
                    InsufficientData(__LINE__);
                }
                return;
            }
            if (outBuf.SpaceRemaining() < kMinOutputRoom) {
                return;
            }
            UpdateDestinationManager(outBuf);
            int written = 0;
            Run(
                +[](void* filter) {
                    FILT_DCTEncode* self = static_cast<FILT_DCTEncode*>(filter);
                    JSAMPROW row = const_cast<JSAMPROW>(self->m_rowReader.GetPtr());
                    return static_cast<int>(jpeg_write_scanlines(&self->m_cinfo, &row, 1));
                },
                &written);
            UpdateOutputBuffer(outBuf);
            // A suspended write returns 0 and has not taken the line, so it is written again by a
            // later call.
            if (written != 1) {
                return; // output full: the line stays in the input
            }
            m_rowReader.RemoveTuples(1);
            // After the last line the trailer is written in the same call if room allows.
            if (m_cinfo.next_scanline >= m_cinfo.image_height) {
                m_state = FINISHING;
            }
            break;
        }
        case FINISHING:
            if (outBuf.SpaceRemaining() < kMinOutputRoom) {
                return;
            }
            UpdateDestinationManager(outBuf);
            // jpeg_finish_compress flushes the remaining coded data and writes the end-of-image
            // marker.
            Run(+[](void* filter) {
                jpeg_finish_compress(&static_cast<FILT_DCTEncode*>(filter)->m_cinfo);
                return 0;
            });
            UpdateOutputBuffer(outBuf);
            m_state = DONE;
            break;
        case DONE:
            outBuf.SetEOD(true);
            return;
        // A state outside those above is only logged; the call returns without output.
        default: {
            GLIB_OStringStream text;
            text << "FILT_DCTEncode: Unknown state: " << m_state;
            GLIB_LogMessage::Log(GLIB_FATAL, text.str().c_str(), kFile, __LINE__);
            return;
        }
        }
    }
}
