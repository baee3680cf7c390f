/*
 * Gives the fixed text of each built-in host error code and formats any code as hexadecimal
 * followed by decimal. UnhandledHostError builds its message from that formatting.
 */
#include "HostErrors.h"

#include <cinttypes>
#include <cstdio>

namespace standin {

const char* BuiltInErrorText(int32_t error) {
    switch (error) {
    case kHostErrorNotInTableVersion:
        return "The function is not in this version of its table.";
    case kHostErrorBadObject:
        return "The object, document or page is not valid.";
    case kHostErrorWrongType:
        return "The object is of the wrong type.";
    case kHostErrorOutOfRange:
        return "The value is out of range.";
    case kHostErrorDamagedFile:
        return "The file is damaged and could not be repaired.";
    case kHostErrorCannotOpenFile:
        return "The file could not be opened.";
    case kHostErrorBadArgument:
        return "A bad argument was passed.";
    case kHostErrorPageNotAcquired:
        return "The page is not acquired.";
    case kHostErrorOtherDocument:
        return "The object belongs to another document.";
    case kHostErrorCannotWriteFile:
        return "The file could not be written.";
    case kHostErrorInternal:
        return "An internal error occurred.";
    case kHostErrorNotImplemented:
        return "The stand-in viewer does not implement the function.";
    case kHostErrorPermission:
        return "The document's security does not allow this change.";
    // Any code outside the built-in set gets null here, including codes handed out from
    // kFirstRegisteredError upward.
    default:
        return nullptr;
    }
}

std::string HostErrorNumberText(int32_t error) {
    // 32 bytes hold the longest result: "0x80000000 (-2147483648)" is 24 characters plus the
    // terminator. The cast makes negative codes print as their 32-bit pattern, with no sign.
    char text[32];
    std::snprintf(text, sizeof text, "0x%" PRIx32 " (%" PRId32 ")", static_cast<uint32_t>(error),
                  error);
    return text;
}

UnhandledHostError::UnhandledHostError(int32_t error)
    : std::runtime_error("host error " + HostErrorNumberText(error) + " raised without a frame"),
      m_error(error) {}

} // namespace standin
