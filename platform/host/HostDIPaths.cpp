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

} // namespace

std::string DIPathOfPlatformPath(const std::string& platformPath) {
    if (platformPath.size() >= 2 && platformPath[1] == ':') {
        return "/" + platformPath.substr(0, 1) + Replaced(platformPath.substr(2), '\\', '/');
    }
    if (platformPath.rfind("\\\\", 0) == 0) {
        return Replaced(platformPath.substr(1), '\\', '/');
    }
    return Replaced(platformPath, '\\', '/');
}

std::string HostPathOfDIPath(const std::string& diPath) {
    if (diPath.size() < 2 || diPath[0] != '/') {
        return std::string();
    }
    const size_t end = diPath.find('/', 1);
    const std::string first = diPath.substr(1, end == std::string::npos ? end : end - 1);
    const std::string rest =
        end == std::string::npos ? "\\" : Replaced(diPath.substr(end), '/', '\\');
    return HostPathOfPlatformPath(first.size() == 1 ? first + ":" + rest : "\\\\" + first + rest);
}

std::string HostPathOfPlatformPath(const std::string& platformPath) {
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
