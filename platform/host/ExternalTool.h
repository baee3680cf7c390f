// Runs an independent program (qpdf, pdfinfo, python) for a test and collects its output.
#pragma once

#include <string>

namespace standin {

struct ExternalToolResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs the command line through the shell.
ExternalToolResult RunExternalTool(const std::string& commandLine);

// The argument quoted for the shell.
std::string ShellQuoted(const std::string& argument);

} // namespace standin
