/*
 * Runs shell command lines and collects what they print, with standard error merged into the same
 * output, and quotes single arguments for such command lines.
 */
#include "ExternalTool.h"

#include <stdio.h>
#include <sys/wait.h>

namespace standin {

ExternalToolResult RunExternalTool(const std::string& commandLine) {
    ExternalToolResult result;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, count);
    }
    const int status = pclose(pipe);
    // A command ended by a signal reports -1, as does one whose pipe never opened.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ShellQuoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) {
        // Each single quote ends the quoting, adds an escaped quote and reopens it: it's becomes
        // 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace standin
