// The message that the globals broadcast whenever a handler, the text or the user callbacks change.
#pragma once

#include "GLIB_DetailMessageFormattingFunctionPtr.h"
#include "GLIB_LogMessage.h"
#include "GLIB_Message.h"
#include "GLIB_New.h"
#include "GLIB_String.h"

#include <vector>

// Stored and copied by the library, never called by it.
using GLIB_UserMessageCallback = void (*)(const GLIB_String& message);
using GLIB_UserMessageCallbackVector = std::vector<GLIB_UserMessageCallback>;

class GLIB_GlobalsMessage : public GLIB_Message {
public:
    GLIB_GlobalsMessage(GLIB_LogHandlerPtr logHandler, GLIB_String text,
                        GLIB_DetailMessageFormattingFunctionPtr formatter,
                        GLIB_NewFailHandlerPtr newFailHandler,
                        const GLIB_UserMessageCallbackVector& callbacks);

    // "GLIB_GlobalsMessage".
    GLIB_String AsString() const override;

    GLIB_LogHandlerPtr GetLogHandler() const { return m_logHandler; }
    GLIB_String GetText() const { return m_text; }
    GLIB_DetailMessageFormattingFunctionPtr GetDetailMsgFmtPtr() const { return m_formatter; }
    GLIB_NewFailHandlerPtr GetNewFailHandler() const { return m_newFailHandler; }
    const GLIB_UserMessageCallbackVector& GetUserMessageCallbacks() const { return m_callbacks; }

private:
    GLIB_String m_text;
    GLIB_DetailMessageFormattingFunctionPtr m_formatter;
    GLIB_NewFailHandlerPtr m_newFailHandler;
    GLIB_LogHandlerPtr m_logHandler;
    GLIB_UserMessageCallbackVector m_callbacks;
};
