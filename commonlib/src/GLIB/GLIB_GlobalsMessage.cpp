/*
 * Builds the snapshot of the globals' handlers, text and user callbacks that is broadcast after a
 * change.
 */
#include "GLIB_GlobalsMessage.h"

#include <utility>

// The text is moved in from its by-value parameter; the callback list is copied into the message.
GLIB_GlobalsMessage::GLIB_GlobalsMessage(GLIB_LogHandlerPtr logHandler, GLIB_String text,
                                         GLIB_DetailMessageFormattingFunctionPtr formatter,
                                         GLIB_NewFailHandlerPtr newFailHandler,
                                         const GLIB_UserMessageCallbackVector& callbacks)
    : m_text(std::move(text)), m_formatter(formatter), m_newFailHandler(newFailHandler),
      m_logHandler(logHandler), m_callbacks(callbacks) {}

GLIB_String GLIB_GlobalsMessage::AsString() const {
    return "GLIB_GlobalsMessage";
}
