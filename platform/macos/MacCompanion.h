// The AppleDouble companion "._<name>" that keeps a host file's Finder information and
// resource fork.
#pragma once

#include "AppleDouble.h"
#include "MacTypes.h"

#include <string>

namespace standin {

enum class MacCompanionRead { Missing, Damaged, Read };
// Whether a companion write reaches the disk before it returns. A file's creation needs no
// flush (no file system flushes on create); a changed resource fork keeps its durability.
enum class MacCompanionSync { Flush, NoFlush };

MacCompanionRead MacReadCompanion(const std::string& hostFile, AppleDouble* companion);
// Replaces the companion as a whole (written beside it, then renamed over it).
bool MacWriteCompanion(const std::string& hostFile, const AppleDouble& companion,
                       MacCompanionSync sync = MacCompanionSync::Flush);
// Gives a file just made its type and creator and no resource fork: written straight into a new
// companion, or, when one was left behind, replacing it as a whole. Not flushed.
bool MacWriteNewCompanion(const std::string& hostFile, OSType type, OSType creator);

} // namespace standin
