// Device-independent paths as the viewer hands them to the plug-in. The Mac stand-in's are the
// POSIX paths themselves. The Windows viewer writes "C:\folder\file" as "/C/folder/file", and the
// Win32 stand-in's drives map it onto the host's folders; a path on no drive of the stand-in is a
// host path and stays as it is.
#pragma once

#include <string>

namespace standin {

std::string DIPathOfPlatformPath(const std::string& platformPath);
std::string HostPathOfDIPath(const std::string& diPath);
// Empty for a path on a drive letter that the stand-in does not map.
std::string HostPathOfPlatformPath(const std::string& platformPath);

} // namespace standin
