// Stand-in for the Win32 console calls: the standard handles and the text attribute of the
// console. Whether standard output is a console is a setting that tests flip; by default it is
// not. Every attribute change is recorded.
#pragma once

#include "WinDef.h"

#include <vector>

#define STD_INPUT_HANDLE ((DWORD)-10)
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

struct COORD {
    SHORT X;
    SHORT Y;
};

struct SMALL_RECT {
    SHORT Left;
    SHORT Top;
    SHORT Right;
    SHORT Bottom;
};

struct CONSOLE_SCREEN_BUFFER_INFO {
    COORD dwSize;
    COORD dwCursorPosition;
    WORD wAttributes;
    SMALL_RECT srWindow;
    COORD dwMaximumWindowSize;
};
typedef CONSOLE_SCREEN_BUFFER_INFO* PCONSOLE_SCREEN_BUFFER_INFO;

HANDLE GetStdHandle(DWORD which);
// Fails unless console is the standard output handle and standard output is a console.
BOOL GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info);
BOOL SetConsoleTextAttribute(HANDLE console, WORD attributes);

namespace standin {

void SetStandardOutputIsConsole(bool isConsole);
// Sets the console's attribute as the user left it, without recording a change.
void SetConsoleAttribute(WORD attributes);
WORD ConsoleAttribute();
// Every attribute set through SetConsoleTextAttribute, oldest first.
std::vector<WORD> ConsoleAttributeChanges();
void ClearConsoleAttributeChanges();

} // namespace standin
