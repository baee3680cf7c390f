// Stand-in for module resources. A module's resources are those of a compiled resource file
// (.res, as windres writes it); the stand-in runs no code, so only data modules load
// (LoadLibraryExW with LOAD_LIBRARY_AS_DATAFILE). Bitmaps, cursors and icons are objects that
// tests can inspect; version resources are read with GetFileVersionInfo* and VerQueryValueA.
#pragma once

#include "WinDef.h"
#include "WinError.h"

#include <string>

enum : DWORD {
    ERROR_INVALID_DATA = 13,
    ERROR_BAD_EXE_FORMAT = 193,
    ERROR_RESOURCE_DATA_NOT_FOUND = 1812,
    ERROR_RESOURCE_TYPE_NOT_FOUND = 1813,
    ERROR_RESOURCE_NAME_NOT_FOUND = 1814,
};

#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)

enum : DWORD { LOAD_LIBRARY_AS_DATAFILE = 0x00000002, LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x00000020 };

// Without a data flag: null and ERROR_BAD_EXE_FORMAT. With it: the module of the .res file at
// the path; the same path loaded again shares the module (counted).
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
// Always null and ERROR_BAD_EXE_FORMAT: no module is ever run.
HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);

// name and type: MAKEINTRESOURCEA numbers, "#number" or names (case is ignored).
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Converts to code page 1252; at most bufferMax - 1 bytes and a NUL. 0 for a missing or empty
// string.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// A new bitmap object each call, freed with DeleteObject.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
BOOL DeleteObject(HGDIOBJ object);
// Fills a BITMAP for a bitmap object; the bytes written, 0 for anything else.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);

// Cursors and icons are shared: one object per module and resource, as long as the module is
// loaded; DestroyCursor and DestroyIcon leave shared objects alone.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// The file is a module registered with WinSetModuleFileName or a .res file. The size counts
// room for the narrow copies of the texts; 0 when the file has no version resource.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// Fails with ERROR_INSUFFICIENT_BUFFER when length is below what the size call gave.
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" its words, and
// "\StringFileInfo\<lang><codepage>\<name>" the text in code page 1252, its length counting the
// NUL. FALSE, with length 0, when the path names nothing or the block is damaged.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);

namespace standin {

// A module that holds the resources of the .res file at the host path (null when it cannot be
// read or is not a resource file); free it with FreeLibrary.
HMODULE WinLoadResourceModule(const std::string& resHostPath);
// The Windows path under which GetFileVersionInfo* find the module (the plug-in's .api file).
void WinSetModuleFileName(HMODULE module, const std::wstring& windowsPath);

struct WinCursorInfo {
    bool isIcon;
    int width;
    int height;
    int hotX;
    int hotY;
};
WinCursorInfo WinDescribeCursor(HCURSOR cursor);

// Bitmap objects alive now.
int WinLiveBitmaps();

} // namespace standin
