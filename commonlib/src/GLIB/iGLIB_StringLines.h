// Source places that the string conversions hand to the library's operator new.
#pragma once

constexpr const char* kGLIB_StringUtilsFile = "GLIB_StringUtils";
constexpr int kGLIB_NToWStringLine = 962;
constexpr int kGLIB_WToNStringLine = 1006;
