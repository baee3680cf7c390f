// Device-independent paths as the viewer hands them to the plug-in. The Mac stand-in's are the
// POSIX paths themselves. The Windows viewer writes "C:\folder\file" as "/C/folder/file" and
// "\\server\share\file" as "/server/share/file"; the Win32 stand-in's drives and shares map them
// onto the host's folders.
#pragma once

#include <string>

namespace standin {

std::string DIPathOfPlatformPath(const std::string& platformPath);
// The host path of the file; empty when the path lies on no drive or share.
std::string HostPathOfDIPath(const std::string& diPath);
// The host path of a platform path; empty when it lies on no drive or share.
std::string HostPathOfPlatformPath(const std::string& platformPath);

} // namespace standin
