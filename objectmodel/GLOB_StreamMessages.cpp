/*
 * Gives each stream message its name for AsString. The open message's name is built once in a
 * function-local static and copied on each call; the others are made from a literal every time.
 */
#include "GLOB_StreamMessages.h"

GLIB_String GLOB_NewStreamMessage::AsString() const {
    return "GLOB_NewStreamMessage";
}

GLIB_String GLOB_StreamWriteMessage::AsString() const {
    return "GLOB_StreamWrite";
}

GLIB_String GLOB_StreamFinishWritingMessage::AsString() const {
    return "GLOB_StreamFinishWritingMessage";
}

GLIB_String GLOB_StreamReadMessage::AsString() const {
    return "GLOB_StreamRead";
}

GLIB_String GLOB_StreamCloseMessage::AsString() const {
    return "GLOB_StreamClose";
}

GLIB_String GLOB_DocStreamOpenMessage::AsString() const {
    static const GLIB_String sMsgAsString("GLOB_DocStreamOpenMessage");
    return sMsgAsString;
}
