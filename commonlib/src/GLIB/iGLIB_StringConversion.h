// What the narrow and wide conversions need from each platform beyond GLIB_StrMaxCpy.
#pragma once

#include <cstddef>

// The characters that the narrow form of text may take in the platform encoding, its end
// included.
std::size_t iGLIB_NarrowBufferSize(const wchar_t* text);
