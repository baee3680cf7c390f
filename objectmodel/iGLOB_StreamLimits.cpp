/*
 * Keeps stream counts within 32 bits: any value or sum above UINT32_MAX throws
 * GLOB_ErrStreamTooLong with the caller's file and line. The sum is formed in 64 bits, so it
 * cannot wrap first.
 */
#include "iGLOB_StreamLimits.h"

#include "GLIB_Exception.h"
#include "GLIB_String.h"

uint32_t iGLOB_StreamCount(uint64_t value, const char* file, int line) {
    if (value > UINT32_MAX) {
        GLIB_OStringStream text;
        text << "Stream data of " << value << " bytes passes the 4 GiB limit of a stream.";
        throw GLIB_Exception(GLOB_ErrStreamTooLong, text.str().c_str(), file, line);
    }
    return static_cast<uint32_t>(value);
}

uint32_t iGLOB_AddStreamCount(uint32_t total, uint64_t count, const char* file, int line) {
    return iGLOB_StreamCount(uint64_t(total) + count, file, line);
}
