// The viewer command: loads a plug-in module in the stand-in viewer, starts it, quits and
// unloads it, printing what happened.
//   viewer [--version MAJOR.MINOR] [--cannot-edit] [--language CODE] MODULE
#include "PluginLoader.h"
#include "StandinHost.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: viewer [--version MAJOR.MINOR] [--cannot-edit] [--language CODE] MODULE\n"
                 "  the version is 4.0 to 8.0 (default 8.0)\n");
    return 2;
}

bool ParseVersion(const std::string& text, standin::ViewerSettings& settings) {
    const size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || point + 1 >= text.size()) {
        return false;
    }
    const int major = std::atoi(text.substr(0, point).c_str());
    const int minor = std::atoi(text.substr(point + 1).c_str());
    if (major < 4 || major > 8 || minor < 0 || minor > 99) {
        return false;
    }
    settings.majorVersion = static_cast<int16_t>(major);
    settings.minorVersion = static_cast<int16_t>(minor);
    return true;
}

int Run(const std::string& modulePath, const standin::ViewerSettings& settings) {
    standin::Host host;
    standin::ApplyViewerSettings(host, settings);
    bool ok = false;
    {
        standin::PluginLoader loader(host);
        if (loader.Open(modulePath, settings)) {
            const bool started = loader.Start();
            if (started) {
                loader.SendDidInitialize();
            }
            loader.SendWillQuit();
            const bool unloaded = loader.Close();
            ok = started && unloaded;
        } else {
            loader.Close();
        }
        for (const std::string& event : loader.Events()) {
            std::printf("%s\n", event.c_str());
        }
    }
    for (const std::string& fault : host.ProtocolFaults()) {
        std::printf("host protocol fault: %s\n", fault.c_str());
    }
    return ok && host.ProtocolFaults().empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    standin::ViewerSettings settings;
    std::string modulePath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--version" && i + 1 < argc) {
            if (!ParseVersion(argv[++i], settings)) {
                return Usage();
            }
        } else if (argument == "--cannot-edit") {
            settings.canEdit = false;
        } else if (argument == "--language" && i + 1 < argc) {
            settings.language = argv[++i];
        } else if (modulePath.empty() && argument.rfind("--", 0) != 0) {
            modulePath = argument;
        } else {
            return Usage();
        }
    }
    if (modulePath.empty()) {
        return Usage();
    }
    try {
        return Run(modulePath, settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "viewer: %s\n", e.what());
        return 1;
    }
}
