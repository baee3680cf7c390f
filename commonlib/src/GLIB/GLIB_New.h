// The libraries' allocation with the caller's source place: new (__LINE__, "File") T(...), and
// the array form new (__LINE__, "File") T[n]. When memory runs out it calls the installed
// new-fail handler with (size, file, line); the default frees the emergency reserve and throws
// GLIB_BadAllocException. A handler that returns gets the same exception thrown after it, so no
// constructor ever runs on a null block.
#pragma once

#include <cstddef>
#include <new>

using GLIB_NewFailHandlerPtr = void (*)(std::size_t size, const char* file, int line);

void* operator new(std::size_t size, int line, const char* file);
void* operator new[](std::size_t size, int line, const char* file);
// The matching releases for a constructor that throws.
void operator delete(void* block, int line, const char* file) noexcept;
void operator delete[](void* block, int line, const char* file) noexcept;

[[noreturn]] void GLIB_DefaultNewFailHandler(std::size_t size, const char* file, int line);
