// Stand-in for the Win32 API over POSIX: the umbrella that the code includes as <windows.h>.
// Each area of the API has its own header, listed here.
#pragma once
