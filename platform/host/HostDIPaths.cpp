#include "HostDIPaths.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"

#include <algorithm>
#include <vector>
#endif

namespace standin {

#if GEOMETRY_FLAVOUR_WIN

namespace {

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// "X:" followed by the end or a separator.
bool OnDrive(const std::string& platformPath) {
    return platformPath.size() >= 2 && platformPath[1] == ':' &&
           (platformPath.size() == 2 || platformPath[2] == '\\');
}

} // namespace

std::string DIPathOfPlatformPath(const std::string& platformPath) {
    if (!OnDrive(platformPath)) {
        return platformPath;
    }
    // Example: "C:\dir\f" gives "/C" + "/dir/f", and a bare "C:" gives "/C".
    return "/" + platformPath.substr(0, 1) + Replaced(platformPath.substr(2), '\\', '/');
}

std::string HostPathOfDIPath(const std::string& diPath) {
    // "/usr/x" is not a drive path, because its third character is not a separator.
    const bool drive =
        diPath.size() >= 2 && diPath[0] == '/' && (diPath.size() == 2 || diPath[2] == '/');
    if (!drive) {
        return diPath;
    }
    const std::string mapped =
        HostPathOfPlatformPath(diPath.substr(1, 1) + ":" +
                               (diPath.size() == 2 ? "\\" : Replaced(diPath.substr(2), '/', '\\')));
    return mapped.empty() ? diPath : mapped;
}

std::string HostPathOfPlatformPath(const std::string& platformPath) {
    if (!OnDrive(platformPath)) {
        return platformPath;
    }
    // With -1 the length counts the terminator, so the buffer takes the whole string.
    const int length = MultiByteToWideChar(CP_ACP, 0, platformPath.c_str(), -1, nullptr, 0);
    if (length <= 0) {
        return std::string();
    }
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, platformPath.c_str(), -1, wide.data(), length);
    return WinHostPathOf(std::wstring(wide.data()));
}

#else

std::string DIPathOfPlatformPath(const std::string& platformPath) {
    return platformPath;
}

std::string HostPathOfDIPath(const std::string& diPath) {
    return diPath;
}

std::string HostPathOfPlatformPath(const std::string& platformPath) {
    return platformPath;
}

#endif

} // namespace standin
