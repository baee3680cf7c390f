// The viewer command: loads a plug-in module in the stand-in viewer and starts it, opens a PDF
// file, plays a script of user actions, saves the front document, quits and unloads, printing
// what happened.
//   viewer [--version MAJOR.MINOR] [--cannot-edit] [--language CODE] [--debugger-window]
//          [--no-tool-bar-room] [--no-tools-menu] [--open PDF] [--script FILE] [--save PDF]
//          [--picture-seconds N] MODULE
//   viewer --help | -h
// The script is read and checked completely before anything is loaded: a bad line is reported
// with its number and nothing happens. Standard output carries only what the script prints;
// the module's life-cycle notes, alerts and failures go to standard error, the reason a run
// failed as its last line.
#include "PluginLoader.h"
#include "StandinHost.h"
#include "ViewerPictureChild.h"
#include "ViewerScriptPlayer.h"
#include "ViewerSession.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: viewer [--version MAJOR.MINOR] [--cannot-edit] [--language CODE]\n"
    "              [--debugger-window] [--no-tool-bar-room] [--no-tools-menu]\n"
    "              [--open PDF] [--script FILE] [--save PDF]\n"
    "              [--picture-seconds N] MODULE\n"
    "       viewer --help\n"
    "  the version is 4.0 to 8.0 (default 8.0); --debugger-window offers the\n"
    "  debugger-window table, so that the plug-in's debug lines (its log entries)\n"
    "  also go to Debug.log in the current directory, created at the first line;\n"
    "  --no-tool-bar-room makes the tool bar answer that it has no room,\n"
    "  --no-tools-menu takes the \"Tools\" menu off the menu bar; --open opens the PDF\n"
    "  before the script runs, --save writes the front document after it; the line\n"
    "  \"expect alert\" in the script lets the next action show an alert;\n"
    "  --picture-seconds bounds the render of each picture to N seconds, 1 to\n"
    "  86400 (default 60): a picture that takes longer fails its line\n";

// The usage, then what was wrong with the command line as the last line; exit status 2.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "%sviewer: %s\n", kUsage, problem.c_str());
    return 2;
}

struct Options {
    standin::ViewerSettings settings;
    std::string modulePath;
    std::string openPath;
    std::string scriptPath;
    std::string savePath;
    int pictureSeconds = standin::kDefaultPictureSeconds;
};

// A viewer generation from 4.0 to 8.0: MAJOR.MINOR with MAJOR 4 to 7 and MINOR 0 to 99, or 8.0.
bool ParseVersion(const std::string& text, standin::ViewerSettings& settings) {
    const size_t point = text.find('.');
    const auto digits = [&](size_t from, size_t count) {
        return count >= 1 && count <= 2 &&
               text.find_first_not_of("0123456789", from) >= from + count;
    };
    if (point == std::string::npos || !digits(0, point) ||
        !digits(point + 1, text.size() - point - 1)) {
        return false;
    }
    const int major = std::atoi(text.substr(0, point).c_str());
    const int minor = std::atoi(text.substr(point + 1).c_str());
    if (major < 4 || major > 8 || (major == 8 && minor != 0)) {
        return false;
    }
    settings.majorVersion = static_cast<int16_t>(major);
    settings.minorVersion = static_cast<int16_t>(minor);
    return true;
}

// A whole number of seconds, 1 to kMostPictureSeconds.
bool ParseSeconds(const std::string& text, int& seconds) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    int value = 0;
    for (char digit : text) {
        value = std::min(value * 10 + (digit - '0'), standin::kMostPictureSeconds + 1);
    }
    if (value < 1 || value > standin::kMostPictureSeconds) {
        return false;
    }
    seconds = value;
    return true;
}

enum class Parsed { kRun, kHelp, kWrong };

// Reads the command line; a wrong one is told in `problem`.
Parsed ParseOptions(int argc, char** argv, Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        const bool takesValue = argument == "--version" || argument == "--language" ||
                                argument == "--open" || argument == "--script" ||
                                argument == "--save" || argument == "--picture-seconds";
        if (argument == "--help" || argument == "-h") {
            return Parsed::kHelp;
        }
        if (takesValue && !hasValue) {
            problem = argument + " needs a value";
            return Parsed::kWrong;
        }
        if (argument == "--version") {
            const std::string value = argv[++i];
            if (!ParseVersion(value, options.settings)) {
                problem = "--version takes a viewer generation 4.0 to 8.0 (MAJOR 4, 5, 6 or 7 with"
                          " MINOR 0 to 99, or 8.0), not " +
                          standin::QuoteScriptWord(value);
                return Parsed::kWrong;
            }
        } else if (argument == "--picture-seconds") {
            const std::string value = argv[++i];
            if (!ParseSeconds(value, options.pictureSeconds)) {
                problem = "--picture-seconds takes a whole number of seconds 1 to " +
                          std::to_string(standin::kMostPictureSeconds) + ", not " +
                          standin::QuoteScriptWord(value);
                return Parsed::kWrong;
            }
        } else if (argument == "--cannot-edit") {
            options.settings.canEdit = false;
        } else if (argument == "--language") {
            const std::string value = argv[++i];
            const bool letters =
                !value.empty() && value.size() <= 3 &&
                value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") ==
                    std::string::npos;
            if (!letters) {
                problem = "--language takes a code of one to three letters, not " +
                          standin::QuoteScriptWord(value);
                return Parsed::kWrong;
            }
            options.settings.language = value;
        } else if (argument == "--debugger-window") {
            options.settings.debuggerWindow = true;
        } else if (argument == "--no-tool-bar-room") {
            options.settings.toolBarRoom = false;
        } else if (argument == "--no-tools-menu") {
            options.settings.toolsMenu = false;
        } else if (argument == "--open" || argument == "--script" || argument == "--save") {
            std::string& path = argument == "--open"     ? options.openPath
                                : argument == "--script" ? options.scriptPath
                                                         : options.savePath;
            if (!path.empty()) {
                problem = argument + " is given twice";
                return Parsed::kWrong;
            }
            path = argv[++i];
            if (path.empty()) {
                problem = argument + " needs a path, not an empty word";
                return Parsed::kWrong;
            }
        } else if (argument.rfind("-", 0) == 0) {
            problem = "unknown option " + standin::QuoteScriptWord(argument);
            return Parsed::kWrong;
        } else if (!options.modulePath.empty()) {
            problem = "one module only; " + standin::QuoteScriptWord(argument) + " is a second";
            return Parsed::kWrong;
        } else {
            // The plug-in finds its resources and help beside the module whatever the current
            // directory: it is given the absolute path.
            std::error_code error;
            options.modulePath =
                std::filesystem::absolute(argument, error).lexically_normal().string();
            if (error) {
                problem = "cannot make the module's path absolute: " + error.message();
                return Parsed::kWrong;
            }
        }
    }
    if (options.modulePath.empty()) {
        problem = "the plug-in module is missing";
        return Parsed::kWrong;
    }
    return Parsed::kRun;
}

// Plays the actions on the started plug-in; the reason in `failure` when one failed.
void PlayActions(standin::Host& host, const Options& options,
                 const std::vector<standin::ScriptCommand>& commands, std::string& failure) {
    standin::ViewerSession session(host, options.modulePath);
    session.SetPictureSeconds(options.pictureSeconds);
    try {
        if (!options.openPath.empty()) {
            try {
                session.OpenDocument(options.openPath);
            } catch (const standin::ViewerActionFailure& failure) {
                throw standin::ViewerScriptError("--open", 0, failure.what());
            }
            const std::vector<std::string> alerts = session.TakeAlerts();
            if (!alerts.empty()) {
                throw standin::ViewerScriptError(
                    "--open", 0, "the plug-in's alert: " + standin::AlertsMessage(alerts));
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
        failure = error.what();
    }
}

// Why the module did not load or start, with the alerts it showed on the way.
std::string StartFailure(standin::Host& host, const standin::PluginLoader& loader) {
    std::vector<std::string> alerts;
    for (const standin::HostAlert& alert : host.Viewer().Alerts()) {
        alerts.push_back(alert.text);
    }
    return alerts.empty()
               ? loader.Failure()
               : loader.Failure() + ": the plug-in's alert: " + standin::AlertsMessage(alerts);
}

// The module's life-cycle notes and the host's protocol faults go to standard error before the
// reason the run failed, so that the failure is the last line.
int Run(const Options& options, const std::vector<standin::ScriptCommand>& commands) {
    standin::Host host;
    standin::ApplyViewerSettings(host, options.settings);
    host.Progress().SetPrinting(true);
    std::string failure;
    {
        standin::PluginLoader loader(host);
        if (loader.Open(options.modulePath, options.settings)) {
            if (loader.Start()) {
                loader.SendDidInitialize();
                PlayActions(host, options, commands, failure);
            } else {
                failure = StartFailure(host, loader);
            }
            loader.SendWillQuit();
            if (!loader.Close() && failure.empty()) {
                failure = loader.Failure();
            }
        } else {
            failure = StartFailure(host, loader);
            loader.Close();
        }
        errno = 0;
        std::cout.flush();
        if (!std::cout && failure.empty()) {
            const int reason = errno;
            failure = std::string("cannot write to standard output: ") +
                      (reason != 0 ? std::strerror(reason) : "the output stream failed");
        }
        for (const std::string& event : loader.Events()) {
            std::fprintf(stderr, "%s\n", event.c_str());
        }
    }
    // What the module left with the host is a protocol fault too, told here (once: the loader
    // notes some leaks itself) rather than when the host ends, after the failure.
    host.ExpectOutstandingAtEnd(host.Outstanding());
    host.ExpectProtocolFaults(host.ProtocolFaults());
    std::vector<std::string> faults = host.ProtocolFaults();
    for (const std::string& left : host.Outstanding()) {
        if (std::find(faults.begin(), faults.end(), left) == faults.end()) {
            faults.push_back(left);
        }
    }
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "host protocol fault: %s\n", fault.c_str());
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "viewer: %s\n", failure.c_str());
    }
    return failure.empty() && faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // A file size limit makes a write fail with "File too large", and a reader that closed the
    // pipe makes it fail with "Broken pipe", instead of ending the viewer without a word (and
    // with its temporary file left behind).
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    std::string problem;
    switch (ParseOptions(argc, argv, options, problem)) {
    case Parsed::kHelp:
        errno = 0;
        if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0) {
            const int reason = errno;
            std::fprintf(stderr, "viewer: cannot write to standard output: %s\n",
                         reason != 0 ? std::strerror(reason) : "the output stream failed");
            return 1;
        }
        return 0;
    case Parsed::kWrong:
        return Usage(problem);
    case Parsed::kRun:
        break;
    }
    std::vector<standin::ScriptCommand> commands;
    if (!options.scriptPath.empty()) {
        std::error_code error;
        const auto status = std::filesystem::status(options.scriptPath, error);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            std::fprintf(stderr, "viewer: the script %s is not a regular file\n",
                         standin::QuoteScriptWord(options.scriptPath).c_str());
            return 2;
        }
        std::ifstream file(options.scriptPath, std::ios::binary);
        if (!file) {
            const int reason = errno;
            std::fprintf(stderr, "viewer: cannot read the script %s: %s\n",
                         standin::QuoteScriptWord(options.scriptPath).c_str(),
                         std::strerror(reason));
            return 2;
        }
        std::ostringstream text;
        text << file.rdbuf();
        if (file.bad()) {
            const int reason = errno;
            std::fprintf(stderr, "viewer: cannot read the script %s: %s\n",
                         standin::QuoteScriptWord(options.scriptPath).c_str(),
                         std::strerror(reason));
            return 2;
        }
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
