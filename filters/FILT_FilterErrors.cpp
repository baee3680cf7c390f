/*
 * Builds the shared filter error texts in a string stream, then logs them or throws them.
 */
#include "FILT_FilterErrors.h"

#include "GLIB_Exception.h"
#include "GLIB_LogMessage.h"
#include "GLIB_String.h"

void FILT_LogUnknownState(const char* text, int state, const char* file, int line) {
    GLIB_OStringStream message;
    message << text << state;
    GLIB_LogMessage::Log(GLIB_FATAL, message.str().c_str(), file, line);
}

void FILT_ThrowIllegalCharacter(const char* filterName, unsigned char byte, unsigned int offset,
                                unsigned long code, const char* file, int line) {
    GLIB_OStringStream message;
    // The byte is widened to unsigned int so that it prints as a hex number rather than as a
    // character; std::dec then puts the offset back in decimal.
    message << filterName << ": Encountered an illegal character: 0x" << std::hex
            << static_cast<unsigned int>(byte) << ", offset = " << std::dec << offset;
    throw GLIB_Exception(code, message.str().c_str(), file, line);
}
