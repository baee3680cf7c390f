// Where the stand-in's own tools (the fuzz targets) put scratch files that are rewritten for every
// input: a folder in memory when the machine has one that this process can write.
#pragma once

#include <string>
#include <vector>

namespace standin {

// The first of the folders in which a file can be made, "" when none can take one.
std::string MacWritableFolder(const std::vector<std::string>& candidates);

// "/dev/shm" (in memory), else $TMPDIR, else "/tmp", as MacWritableFolder picks.
std::string MacScratchFolder();

// The path of this process's scratch file of that name in MacScratchFolder(), "" when there is
// no folder to take it.
std::string MacScratchPath(const std::string& name);

} // namespace standin
