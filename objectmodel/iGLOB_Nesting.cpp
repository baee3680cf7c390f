/*
 * Counts nesting guards per thread. At 1000 under way, a new guard throws before counting, so its
 * destructor never runs and the count stays even.
 */
#include "iGLOB_Nesting.h"

#include "GLIB_Exception.h"
#include "GLIB_String.h"

thread_local int iGLOB_Nesting::s_depth = 0;

iGLOB_Nesting::iGLOB_Nesting(const char* file, int line) {
    if (s_depth >= kLimit) {
        GLIB_OStringStream text;
        text << "Objects nested deeper than " << kLimit << " levels";
        throw GLIB_Exception(GLOB_ErrNestedTooDeep, text.str().c_str(), file, line);
    }
    ++s_depth;
}
