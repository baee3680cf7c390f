// The fixture of the end-to-end tests: runs the viewer command with the flavour's plug-in module
// and a script, and reads saved files back with poppler's pdfinfo and qpdf. A sanitizer's report
// in a run of the viewer fails the test, whatever the test expects of the run.
#pragma once

#include "ExternalTool.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace standin_test {

using standin::RunExternalTool;
using standin::ShellQuoted;

const std::string kSample = std::string(GEOMETRY_SAMPLES) + "/boxes.pdf";

// The status with which a sanitizer's report ends a program in the sanitizer builds, set by the
// tests' environment.
constexpr int kSanitizerReportStatus = GEOMETRY_SANITIZER_REPORT_STATUS;

// Whether the output holds a report of AddressSanitizer, LeakSanitizer or
// UndefinedBehaviorSanitizer.
inline bool HoldsSanitizerReport(const std::string& output) {
    static const char* const kMarks[] = {
        "ERROR: AddressSanitizer",
        "ERROR: LeakSanitizer",
        "SUMMARY: UndefinedBehaviorSanitizer",
        ": runtime error: ",
        "Sanitizer CHECK failed",
        "Sanitizer has encountered a fatal error",
    };
    return std::any_of(std::begin(kMarks), std::end(kMarks),
                       [&](const char* mark) { return output.find(mark) != std::string::npos; });
}

struct ViewerRun {
    int exitCode;
    std::string output;
};

class ViewerEndToEnd : public ::testing::Test {
protected:
    // Runs the viewer with the script (written into the folder) and the options; `shell` comes
    // before the command (limits, a change of directory), `module` replaces the module's path.
    ViewerRun Viewer(const std::string& script, const std::string& options,
                     const std::string& shell = "", const std::string& module = GEOMETRY_MODULE) {
        const std::string scriptPath = m_folder.File("job.script");
        std::ofstream(scriptPath) << script;
        const standin::ExternalToolResult result =
            RunChecked(shell + ShellQuoted(VIEWER_PROGRAM) + " " + options + " --script " +
                       ShellQuoted(scriptPath) + " " + ShellQuoted(module));
        return ViewerRun{result.exitCode, result.output};
    }

    // Runs a command line that runs the viewer; a sanitizer's report in its output, or the status
    // of one, fails the test.
    static standin::ExternalToolResult RunChecked(const std::string& commandLine) {
        const standin::ExternalToolResult result = RunExternalTool(commandLine);
        if (result.exitCode == kSanitizerReportStatus || HoldsSanitizerReport(result.output)) {
            ADD_FAILURE() << "a sanitizer reported an error (exit status " << result.exitCode
                          << ") in: " << commandLine << "\n"
                          << result.output;
        }
        return result;
    }

    std::string Copy(const std::string& name) {
        const std::string path = m_folder.File(name);
        std::ifstream in(kSample, std::ios::binary);
        std::ofstream(path, std::ios::binary) << in.rdbuf();
        return path;
    }

    // The boxes that pdfinfo reads: "page TrimBox" -> left, bottom, right, top.
    static std::map<std::string, std::array<double, 4>> Boxes(const std::string& path) {
        const standin::ExternalToolResult result =
            RunExternalTool("pdfinfo -box -f 1 -l 99 " + ShellQuoted(path));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::map<std::string, std::array<double, 4>> boxes;
        std::istringstream lines(result.output);
        std::string line;
        while (std::getline(lines, line)) {
            int page = 0;
            char name[16] = "";
            std::array<double, 4> box{};
            if (std::sscanf(line.c_str(), "Page %d %15[A-Za-z]: %lf %lf %lf %lf", &page, name,
                            &box[0], &box[1], &box[2], &box[3]) == 6) {
                boxes[std::to_string(page) + " " + name] = box;
            }
        }
        return boxes;
    }

    // The file's bytes.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The output's last line, without its line feed.
    static std::string LastLine(std::string output) {
        if (!output.empty() && output.back() == '\n') {
            output.pop_back();
        }
        const size_t feed = output.rfind('\n');
        return feed == std::string::npos ? output : output.substr(feed + 1);
    }

    // The names in the folder.
    static std::set<std::string> FolderEntries(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The file uncompressed as qpdf writes it for people to read.
    static std::string Readable(const std::string& path) {
        const standin::ExternalToolResult result = RunExternalTool(
            "qpdf --qdf --decrypt --object-streams=disable " + ShellQuoted(path) + " -");
        EXPECT_EQ(result.exitCode, 0);
        return result.output;
    }

    standin::TemporaryFolder m_folder;
};

} // namespace standin_test
