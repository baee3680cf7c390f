/*
 * Reads and replaces the detail-message formatter held in the globals and supplies the default
 * formatter. Exceptions call getFormattedMessage to turn their code and parameters into text.
 */
#include "GLIB_DetailMessageFormatter.h"

#include "GLIB_GlobalsInst.h"

static GLIB_GlobalsInst iGLIB_GLOBALS_INSTANCE;

GLIB_WString GLIB_DetailMessageFormatter::getFormattedMessage(uint32_t code,
                                                              const GLIB_WStringVector& params) {
    GLIB_DetailMessageFormattingFunctionPtr formatter;
    {
        GLIB_GlobalsInst globals;
        formatter = globals.GetDetailMsgFmtPtr();
    }
    return formatter(code, params);
}

GLIB_DetailMessageFormattingFunctionPtr
GLIB_DetailMessageFormatter::SetFormatter(GLIB_DetailMessageFormattingFunctionPtr formatter) {
    GLIB_GlobalsInst globals;
    GLIB_DetailMessageFormattingFunctionPtr previous = globals.GetDetailMsgFmtPtr();
    // Null becomes the default formatter, so getFormattedMessage never calls an empty pointer set
    // through here.
    globals.SetDetailMsgFmtPtr(formatter.IsNull() ? GLIB_DefaultMessageFormattingCallbackFunction
                                                  : formatter);
    return previous;
}

GLIB_DetailMessageFormattingFunctionPtr GLIB_DetailMessageFormatter::GetFormatter() {
    GLIB_GlobalsInst globals;
    return globals.GetDetailMsgFmtPtr();
}

GLIB_WString GLIB_DefaultMessageFormattingCallbackFunction(uint32_t code,
                                                           const GLIB_WStringVector& params) {
    GLIB_WOStringStream text;
    text << L"( code = " << code;
    // Empty parameters are skipped but keep their index. For code 5 with params {"", "x"}, the
    // result is "( code = 5; param[1] = 'x' )".
    for (std::size_t index = 0; index < params.size(); ++index) {
        if (!params[index].empty()) {
            text << L"; param[" << index << L"] = '" << params[index] << L"'";
        }
    }
    text << L" )";
    return text.str();
}
