// Host error codes of the stand-in viewer, and the C++ exceptions it uses inside itself.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace standin {

constexpr int32_t kHostErrorNotInTableVersion = 0x40020001;
constexpr int32_t kHostErrorBadObject = 0x40020002;
constexpr int32_t kHostErrorWrongType = 0x40020003;
constexpr int32_t kHostErrorOutOfRange = 0x40020004;
constexpr int32_t kHostErrorDamagedFile = 0x40020005;
constexpr int32_t kHostErrorCannotOpenFile = 0x40020006;
constexpr int32_t kHostErrorBadArgument = 0x40020007;
constexpr int32_t kHostErrorPageNotAcquired = 0x40020008;
constexpr int32_t kHostErrorOtherDocument = 0x40020009;
constexpr int32_t kHostErrorCannotWriteFile = 0x4002000A;
constexpr int32_t kHostErrorInternal = 0x4002000B;
constexpr int32_t kHostErrorNotImplemented = 0x4002000C;
constexpr int32_t kHostErrorPermission = 0x4002000D;

// Codes handed out by the error-string registration start here.
constexpr int32_t kFirstRegisteredError = 0x40030001;

// The built-in text of a stand-in error code, or null.
const char* BuiltInErrorText(int32_t error);

// A host error's number as messages show it, in hexadecimal and then in decimal, so that it reads
// as the script or the host's tables wrote it: "0x40020007 (1073872903)".
std::string HostErrorNumberText(int32_t error);

// Thrown inside a host function's body; its entry turns it into a host error once the body has
// ended.
class HostError : public std::runtime_error {
public:
    HostError(int32_t error, const std::string& what) : std::runtime_error(what), m_error(error) {}
    int32_t Error() const { return m_error; }

private:
    int32_t m_error;
};

// Thrown when a host error is raised while no exception frame is pushed.
class UnhandledHostError : public std::runtime_error {
public:
    explicit UnhandledHostError(int32_t error);
    int32_t Error() const { return m_error; }

private:
    int32_t m_error;
};

} // namespace standin
