// The detail-message formatter kept in the globals, through which an exception turns its code and
// detail parameters into its "localized" text.
#pragma once

#include "GLIB_DetailMessageFormattingFunctionPtr.h"
#include "GLIB_String.h"

#include <cstdint>

class GLIB_DetailMessageFormatter {
public:
    static GLIB_WString getFormattedMessage(uint32_t code, const GLIB_WStringVector& params);
    // Null installs the default formatter; returns the formatter installed before.
    static GLIB_DetailMessageFormattingFunctionPtr
    SetFormatter(GLIB_DetailMessageFormattingFunctionPtr formatter);
    static GLIB_DetailMessageFormattingFunctionPtr GetFormatter();
};

// "( code = C; param[i] = 'P' )" for each non-empty parameter.
GLIB_WString GLIB_DefaultMessageFormattingCallbackFunction(uint32_t code,
                                                           const GLIB_WStringVector& params);
