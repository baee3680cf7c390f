// Stand-in for the basic Win32 types.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI

// BOOL is a plain int, so any nonzero value counts as true, while TRUE and FALSE below are just 1
// and 0.
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef char CHAR;
// The width of wchar_t depends on the platform; CompareStringW masks each unit to 16 bits before
// comparing.
typedef wchar_t WCHAR;

typedef BOOL* LPBOOL;
typedef DWORD* LPDWORD;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const CHAR* LPCCH;
typedef const WCHAR* LPCWCH;

// HANDLE is an untyped pointer, so handles are told apart only by address.
typedef void* HANDLE;

#define FALSE 0
#define TRUE 1

typedef int16_t SHORT;

typedef LONG* PLONG;
typedef void* HLOCAL;
typedef DWORD LCID;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t ULONG_PTR;

#define MAX_PATH 260

// Handles of modules, resources and GDI objects.
struct HINSTANCE__;
// Distinct incomplete structs make module, resource, bitmap, icon and window handles separate
// types the compiler will not mix, while HGLOBAL and HGDIOBJ stay plain pointers.
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef HANDLE HGLOBAL;
typedef void* HGDIOBJ;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;
typedef UINT* PUINT;
struct HWND__;
typedef HWND__* HWND;
