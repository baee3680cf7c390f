// Folds texts by the case-folding table, for caseless comparison.
#pragma once

#include "GLIB_String.h"

class iGLIB_CaseFolder {
public:
    // Each code unit with an entry becomes its replacement (the full folding where there are
    // two); the result ends at the first zero character. When memory for a longer result cannot
    // be had, the result is the text folded so far.
    GLIB_WString Fold(const GLIB_WString& text) const;
};

extern const iGLIB_CaseFolder iGLIB_CaseFolderInstance;
