/*
 * Keeps the calling thread's last-error code, answers FormatMessageW from a fixed table of system
 * texts, and tracks the blocks that FormatMessageW allocates so that LocalFree frees only those.
 * FormatMessageW and LocalFree each first ask standin::ShouldFail whether a test armed a failure
 * for them, and if so give its code as the last error. Allocated blocks sit in one set behind one
 * mutex, shared by every thread, and standin::LiveLocalBlocks counts what is still in it so a test
 * can see a leak.
 */
#include "WinError.h"

#include "StandInFaults.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace {
// One value per thread, so a call on one thread never changes what GetLastError answers on
// another; each thread starts at ERROR_SUCCESS.
thread_local DWORD sLastError = ERROR_SUCCESS;
} // namespace

DWORD GetLastError() {
    return sLastError;
}

void SetLastError(DWORD error) {
    sLastError = error;
}

namespace {

// Built once, on first use, and keyed by the same numbers as the error codes of WinError.h, so a
// code maps straight to its text.
const std::map<DWORD, const char*>& SystemTexts() {
    static const std::map<DWORD, const char*> texts = {
        {0, "The operation completed successfully."},
        {1, "Incorrect function."},
        {2, "The system cannot find the file specified."},
        {3, "The system cannot find the path specified."},
        {4, "The system cannot open the file."},
        {5, "Access is denied."},
        {6, "The handle is invalid."},
        {8, "Not enough memory resources are available to process this command."},
        {18, "There are no more files."},
        {19, "The media is write protected."},
        {32, "The process cannot access the file because it is being used by another process."},
        {33, "The process cannot access the file because another process has locked a portion "
             "of the file."},
        {38, "Reached the end of the file."},
        {39, "The disk is full."},
        {53, "The network path was not found."},
        {80, "The file exists."},
        {87, "The parameter is incorrect."},
        {111, "The file name is too long."},
        {112, "There is not enough space on the disk."},
        {122, "The data area passed to a system call is too small."},
        {123, "The filename, directory name, or volume label syntax is incorrect."},
        {131, "An attempt was made to move the file pointer before the beginning of the file."},
        {145, "The directory is not empty."},
        {183, "Cannot create a file when that file already exists."},
        {206, "The filename or extension is too long."},
        {267, "The directory name is invalid."},
        {317, "The system cannot find message text for message number 0x%1 in the message file "
              "for %2."},
        {1004, "Invalid flags."},
    };
    return texts;
}

std::mutex& LocalBlocksMutex() {
    static std::mutex mutex;
    return mutex;
}

// Every block FormatMessageW handed out that LocalFree has not taken back; only touched with
// LocalBlocksMutex held.
std::set<HLOCAL>& LocalBlocks() {
    static std::set<HLOCAL> blocks;
    return blocks;
}

} // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                     void* arguments) {
    int32_t injected = 0;
    // An armed failure comes before every other check and leaves the buffer untouched.
    if (standin::ShouldFail("FormatMessageW", &injected)) {
        SetLastError(static_cast<DWORD>(injected));
        return 0;
    }
    // Only system texts are served; FROM_STRING or FROM_HMODULE without FROM_SYSTEM fail here.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto found = SystemTexts().find(messageId);
    if (found == SystemTexts().end()) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    // The "\r\n" counts in the returned length, so a 26-character text answers 28.
    std::string text = std::string(found->second) + "\r\n";
    // Only a text holding '%' is checked, so codes without inserts work with null arguments;
    // inserts are never expanded, only copied as they stand.
    if (text.find('%') != std::string::npos && !(flags & FORMAT_MESSAGE_IGNORE_INSERTS) &&
        !arguments) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD length = static_cast<DWORD>(text.size());
    WCHAR* target = buffer;
    // With ALLOCATE_BUFFER, buffer is really the address of an LPWSTR that receives the new block,
    // and size is not used; the block is recorded before it is handed out so LocalFree will accept
    // it.
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        target = static_cast<WCHAR*>(std::calloc(length + 1, sizeof(WCHAR)));
        if (!target) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::lock_guard<std::mutex> lock(LocalBlocksMutex());
        LocalBlocks().insert(target);
        *reinterpret_cast<LPWSTR*>(buffer) = target;
    } else if (size <= length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (DWORD i = 0; i < length; ++i) {
        // The texts are ASCII, so each byte widens to one UTF-16 unit; the unsigned char cast
        // keeps a byte from sign-extending.
        target[i] = static_cast<unsigned char>(text[i]);
    }
    target[length] = 0;
    return length;
}

HLOCAL LocalFree(HLOCAL memory) {
    int32_t injected = 0;
    // Taken before the null check, so an armed failure is used up even by LocalFree(nullptr).
    bool failing = standin::ShouldFail("LocalFree", &injected);
    if (!memory) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(LocalBlocksMutex());
        // The block leaves the set under the lock before it is freed, so a second LocalFree of the
        // same pointer finds nothing and gets the pointer back with ERROR_INVALID_HANDLE rather
        // than freeing it twice.
        if (LocalBlocks().erase(memory) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return memory;
        }
    }
    std::free(memory);
    // A failure made by a test still frees the block, so that the test leaks nothing.
    if (failing) {
        SetLastError(static_cast<DWORD>(injected));
        return memory;
    }
    return nullptr;
}

namespace standin {

// Counted under the same mutex that FormatMessageW and LocalFree hold while changing the set.
int LiveLocalBlocks() {
    std::lock_guard<std::mutex> lock(LocalBlocksMutex());
    return static_cast<int>(LocalBlocks().size());
}

} // namespace standin
