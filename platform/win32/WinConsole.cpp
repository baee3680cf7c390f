/*
 * Keeps one process-wide console model behind a mutex: whether standard output counts as a
 * console, the current text attribute, and a log of each attribute set through
 * SetConsoleTextAttribute. GetStdHandle hands out the addresses of three static bytes, so a handle
 * is recognised by its address alone. The two console calls consult ShouldFail first, then succeed
 * only for the standard output handle while it is marked as a console. The standin functions let
 * tests flip that mark, seed the attribute without logging it, and read or clear the log.
 */
#include "WinConsole.h"

#include "StandInFaults.h"
#include "WinError.h"

#include <mutex>

namespace {

struct Console {
    std::mutex mutex;
    bool standardOutputIsConsole = false;
    // The attribute starts at 0x07 until a test seeds another or a call sets one.
    WORD attribute = 0x07;
    std::vector<WORD> changes;
};

Console& TheConsole() {
    static Console console;
    return console;
}

// ERROR_INVALID_HANDLE
const DWORD invalidHandleError = 6;

// Only the addresses matter: they give three distinct non-null handles, and the bytes are never
// read.
char standardHandles[3];

HANDLE StandardHandle(DWORD which) {
    switch (which) {
    case STD_INPUT_HANDLE:
        return &standardHandles[0];
    case STD_OUTPUT_HANDLE:
        return &standardHandles[1];
    case STD_ERROR_HANDLE:
        return &standardHandles[2];
    default:
        return nullptr;
    }
}

// The standard input and error handles always fail this test, as does any handle while standard
// output is not marked as a console.
bool IsConsoleOutput(HANDLE console) {
    return console != nullptr && console == StandardHandle(STD_OUTPUT_HANDLE) &&
           TheConsole().standardOutputIsConsole;
}

} // namespace

HANDLE GetStdHandle(DWORD which) {
    HANDLE handle = StandardHandle(which);
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // An unknown selector yields the all-ones value -1 as a handle, not nullptr.
        return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
    }
    return handle;
}

BOOL GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info) {
    int32_t error = 0;
    // The injected failure is checked before the lock and before the arguments, so it wins even
    // for a bad handle.
    if (standin::ShouldFail("GetConsoleScreenBufferInfo", &error)) {
        SetLastError(static_cast<DWORD>(error));
        return FALSE;
    }
    Console& state = TheConsole();
    std::lock_guard<std::mutex> lock(state.mutex);
    // On success the caller gets a fixed 80 by 25 buffer with the cursor at the origin and the
    // window covering all of it; only wAttributes reflects state.
    if (!IsConsoleOutput(console) || info == nullptr) {
        SetLastError(invalidHandleError);
        return FALSE;
    }
    *info = CONSOLE_SCREEN_BUFFER_INFO{{80, 25}, {0, 0}, state.attribute, {0, 0, 79, 24}, {80, 25}};
    return TRUE;
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attributes) {
    int32_t error = 0;
    if (standin::ShouldFail("SetConsoleTextAttribute", &error)) {
        SetLastError(static_cast<DWORD>(error));
        return FALSE;
    }
    Console& state = TheConsole();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!IsConsoleOutput(console)) {
        SetLastError(invalidHandleError);
        return FALSE;
    }
    // The attribute and the log change together under the lock, so a reader never sees one without
    // the other.
    state.attribute = attributes;
    state.changes.push_back(attributes);
    return TRUE;
}

namespace standin {

void SetStandardOutputIsConsole(bool isConsole) {
    std::lock_guard<std::mutex> lock(TheConsole().mutex);
    TheConsole().standardOutputIsConsole = isConsole;
}

// Unlike SetConsoleTextAttribute, this leaves the change log untouched.
void SetConsoleAttribute(WORD attributes) {
    std::lock_guard<std::mutex> lock(TheConsole().mutex);
    TheConsole().attribute = attributes;
}

WORD ConsoleAttribute() {
    std::lock_guard<std::mutex> lock(TheConsole().mutex);
    return TheConsole().attribute;
}

// Returns a copy taken under the lock, so the caller can inspect it while other threads keep
// logging.
std::vector<WORD> ConsoleAttributeChanges() {
    std::lock_guard<std::mutex> lock(TheConsole().mutex);
    return TheConsole().changes;
}

void ClearConsoleAttributeChanges() {
    std::lock_guard<std::mutex> lock(TheConsole().mutex);
    TheConsole().changes.clear();
}

} // namespace standin
