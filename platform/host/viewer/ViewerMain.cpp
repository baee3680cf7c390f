// The viewer command: loads a plug-in module in the stand-in viewer and starts it, opens a PDF
// file, plays a script of user actions, saves the front document, quits and unloads, printing
// what happened.
//   viewer [--version MAJOR.MINOR] [--cannot-edit] [--language CODE] [--debugger-window]
//          [--no-tool-bar-room] [--no-tools-menu] [--open PDF] [--script FILE] [--save PDF]
//          MODULE
// The script is read and checked completely before anything is loaded: a bad line is reported
// with its number and nothing happens.
#include "PluginLoader.h"
#include "StandinHost.h"
#include "ViewerScriptPlayer.h"
#include "ViewerSession.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: viewer [--version MAJOR.MINOR] [--cannot-edit] [--language CODE]\n"
                 "              [--debugger-window] [--no-tool-bar-room] [--no-tools-menu]\n"
                 "              [--open PDF] [--script FILE] [--save PDF] MODULE\n"
                 "  the version is 4.0 to 8.0 (default 8.0); --debugger-window offers the\n"
                 "  debugger-window table, so that the plug-in writes Debug.log in the current\n"
                 "  directory; --no-tool-bar-room makes the tool bar answer that it has no room,\n"
                 "  --no-tools-menu takes the \"Tools\" menu off the menu bar; --open opens the\n"
                 "  PDF before the script runs, --save writes the front document after it\n");
    return 2;
}

struct Options {
    standin::ViewerSettings settings;
    std::string modulePath;
    std::string openPath;
    std::string scriptPath;
    std::string savePath;
};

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

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--version" && hasValue) {
            if (!ParseVersion(argv[++i], options.settings)) {
                return false;
            }
        } else if (argument == "--cannot-edit") {
            options.settings.canEdit = false;
        } else if (argument == "--language" && hasValue) {
            options.settings.language = argv[++i];
        } else if (argument == "--debugger-window") {
            options.settings.debuggerWindow = true;
        } else if (argument == "--no-tool-bar-room") {
            options.settings.toolBarRoom = false;
        } else if (argument == "--no-tools-menu") {
            options.settings.toolsMenu = false;
        } else if (argument == "--open" && hasValue && options.openPath.empty()) {
            options.openPath = argv[++i];
        } else if (argument == "--script" && hasValue && options.scriptPath.empty()) {
            options.scriptPath = argv[++i];
        } else if (argument == "--save" && hasValue && options.savePath.empty()) {
            options.savePath = argv[++i];
        } else if (options.modulePath.empty() && argument.rfind("--", 0) != 0) {
            // The plug-in finds its resources and help beside the module whatever the current
            // directory: it is given the absolute path.
            std::error_code error;
            options.modulePath =
                std::filesystem::absolute(argument, error).lexically_normal().string();
            if (error) {
                return false;
            }
        } else {
            return false;
        }
    }
    return !options.modulePath.empty();
}

// Plays the actions on the started plug-in; false, with the reason printed, when one failed.
bool PlayActions(standin::Host& host, const Options& options,
                 const std::vector<standin::ScriptCommand>& commands) {
    standin::ViewerSession session(host, options.modulePath);
    try {
        if (!options.openPath.empty()) {
            try {
                session.OpenDocument(options.openPath);
            } catch (const standin::ViewerActionFailure& failure) {
                throw standin::ViewerScriptError("--open", 0, failure.what());
            }
        }
        standin::PlayViewerScript(commands, options.scriptPath, session, std::cout);
        if (!options.savePath.empty()) {
            try {
                session.SaveFrontDocument(options.savePath);
            } catch (const standin::ViewerActionFailure& failure) {
                throw standin::ViewerScriptError("--save", 0, failure.what());
            }
        }
    } catch (const standin::ViewerScriptError& error) {
        std::cout.flush();
        std::fprintf(stderr, "viewer: %s\n", error.what());
        return false;
    }
    return true;
}

int Run(const Options& options, const std::vector<standin::ScriptCommand>& commands) {
    standin::Host host;
    standin::ApplyViewerSettings(host, options.settings);
    host.Progress().SetPrinting(true);
    bool ok = false;
    {
        standin::PluginLoader loader(host);
        if (loader.Open(options.modulePath, options.settings)) {
            const bool started = loader.Start();
            bool played = true;
            if (started) {
                loader.SendDidInitialize();
                played = PlayActions(host, options, commands);
            }
            loader.SendWillQuit();
            const bool unloaded = loader.Close();
            ok = started && played && unloaded;
        } else {
            loader.Close();
        }
        std::cout.flush();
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
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return Usage();
    }
    std::vector<standin::ScriptCommand> commands;
    if (!options.scriptPath.empty()) {
        std::error_code error;
        const auto status = std::filesystem::status(options.scriptPath, error);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            std::fprintf(stderr, "viewer: the script %s is not a regular file\n",
                         options.scriptPath.c_str());
            return 2;
        }
        std::ifstream file(options.scriptPath, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "viewer: cannot read the script %s\n", options.scriptPath.c_str());
            return 2;
        }
        std::ostringstream text;
        text << file.rdbuf();
        try {
            commands = standin::ParseViewerScript(text.str(), options.scriptPath,
                                                  options.openPath.empty() ? 0 : 1);
        } catch (const standin::ViewerScriptError& error) {
            std::fprintf(stderr, "viewer: %s\n", error.what());
            return 2;
        }
    }
    try {
        return Run(options, commands);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "viewer: %s\n", e.what());
        return 1;
    }
}
