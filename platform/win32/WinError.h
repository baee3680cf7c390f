// Stand-in for the Win32 last-error value of the calling thread and its codes.
#pragma once

#include "WinDef.h"

enum : DWORD {
    ERROR_SUCCESS = 0,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_INVALID_FLAGS = 1004,
};

DWORD GetLastError();
void SetLastError(DWORD error);

// Codes of the file, folder and message calls.
enum : DWORD {
    NO_ERROR = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_NO_MORE_FILES = 18,
    ERROR_WRITE_PROTECT = 19,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_LOCK_VIOLATION = 33,
    ERROR_HANDLE_EOF = 38,
    ERROR_HANDLE_DISK_FULL = 39,
    ERROR_BAD_NETPATH = 53,
    ERROR_FILE_EXISTS = 80,
    ERROR_BUFFER_OVERFLOW = 111,
    ERROR_DISK_FULL = 112,
    ERROR_INVALID_NAME = 123,
    ERROR_NEGATIVE_SEEK = 131,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_DIRECTORY = 267,
    ERROR_MR_MID_NOT_FOUND = 317,
};

enum : DWORD {
    FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100,
    FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200,
    FORMAT_MESSAGE_FROM_STRING = 0x00000400,
    FORMAT_MESSAGE_FROM_HMODULE = 0x00000800,
    FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000,
    FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x00002000,
};

// The system's English texts, each ending in "\r\n". With FORMAT_MESSAGE_ALLOCATE_BUFFER the
// buffer argument is a place for a LocalAlloc'd text that the caller frees with LocalFree. A
// text with inserts needs FORMAT_MESSAGE_IGNORE_INSERTS or arguments, else the call fails.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                     DWORD size, void* arguments);

// Returns null on success, the block itself when it is not a live local block. A failure made
// with standin::FailNextCall frees the block all the same.
HLOCAL LocalFree(HLOCAL memory);

namespace standin {

// How many blocks FormatMessageW has handed out that were not freed yet.
int LiveLocalBlocks();

} // namespace standin
