// The file library's free functions: URL encoding, and the platform utilities (platform paths,
// temporary files, file URLs) whose bodies each platform gives.
#pragma once

#include "GFIL_FileHandle.h"
#include "GFIL_FileSpec.h"
#include "GLIB_String.h"

#include <cstdint>

// How GFIL_URLFromFileSpec writes name components: 1 leaves them as they are; every other value
// percent-encodes them.
enum GFIL_URLType : int32_t { GFIL_URLUnencoded = 1, GFIL_URLEncoded = 2 };

// The characters that percent-encoding passes through.
extern const GLIB_String DoNotEncodeInURL;

// Each byte outside DoNotEncodeInURL becomes "%" and two upper-case hexadecimal digits.
GLIB_String GFIL_URLEncodeString(const GLIB_String& text);
GLIB_String GFIL_DummyEncode(const GLIB_String& text);

// An empty spec, or one that names no item, gives an empty path.
GLIB_WString GFIL_PlatformPathFromSpec(const GFIL_FileSpec& spec);
GFIL_FileSpec GFIL_SpecFromPlatformPath(const GLIB_WString& path);

// A new empty file with a unique name in the system's temporary folder or in the given one.
GFIL_FileSpec GFIL_CreateTempSpec();
GFIL_FileSpec GFIL_CreateTempSpec(const GFIL_FileSpec& folder);
// A handle on a new temporary file, created with the flags plus GFIL_ReplaceExisting and
// GFIL_RemoveOnClose.
GFIL_FileHandle GFIL_CreateTempFile(uint32_t flags);

GLIB_String GFIL_URLFromFileSpec(const GFIL_FileSpec& spec, GFIL_URLType type);

#if GEOMETRY_FLAVOUR_WIN
GFIL_FileHandle GFIL_CreateTempFile(const GFIL_FileSpec& folder, uint32_t flags);
void GFIL_CreateFolder(const GFIL_FileSpec& spec);
// Whether a folder named like Job7.job (with that extension) holds an entry .Job7.assg; the
// entry's spec goes to result when one is given.
bool GFIL_FindAssgFile(const GFIL_FileSpec& folder, const GLIB_WString& extension,
                       GFIL_FileSpec* result = nullptr);
bool GFIL_FindAssgFileInPFolder(const GFIL_FileSpec& folder, GFIL_FileSpec* result = nullptr);
bool GFIL_FindAssgFileInJobFolder(const GFIL_FileSpec& folder, GFIL_FileSpec* result = nullptr);
#endif
