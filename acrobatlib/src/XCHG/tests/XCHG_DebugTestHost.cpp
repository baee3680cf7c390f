#include "XCHG_DebugTestHost.h"

#include "XCHG_Debug.h"
#include "XCHG_DebugOutput.h"
#include "XCHG_Globals.h"

#include "HostDebuggerWindow.h"

#include <algorithm>
#include <fstream>
#include <sstream>

XCHG_DebugTest::XCHG_DebugTest() : m_previousDirectory(std::filesystem::current_path()) {
    std::filesystem::current_path(temp.Path());
    host.Debugger().Offer(host.Tables());
    gDebuggerWindowHFT = host.Tables().Find(kDebuggerWindowTableName, kDebuggerWindowTableVersion);
}

// The body runs before the members are destroyed, so the directory is restored before the
// temporary folder goes away.
XCHG_DebugTest::~XCHG_DebugTest() {
    gDebuggerWindowHFT = nullptr;
    iXCHG_gIndentLevel = 0;
    std::filesystem::current_path(m_previousDirectory);
}

std::vector<XCHG_WindowLine> XCHG_DebugTest::WindowLines() {
    const std::vector<std::string>& texts = host.Debugger().Texts();
    EXPECT_EQ(texts.size() % 3, 0u) << "each line comes as stamp, indent and text";
    std::vector<XCHG_WindowLine> lines;
    // If the count is not a multiple of three, the bound drops the trailing partial group after
    // the expectation above reports it.
    for (size_t i = 0; i + 2 < texts.size(); i += 3) {
        lines.push_back({texts[i], texts[i + 1], texts[i + 2]});
    }
    return lines;
}

std::vector<std::string> XCHG_DebugTest::WindowTexts() {
    const std::string lineEnd = iXCHG_DebugOutput::kLineEnd;
    std::vector<std::string> texts;
    for (const XCHG_WindowLine& line : WindowLines()) {
        // The min keeps a line shorter than the line end from underflowing, so such a line fails
        // the check below instead.
        const size_t end = line.line.size() - std::min(line.line.size(), lineEnd.size());
        EXPECT_EQ(line.line.substr(end), lineEnd) << line.line;
        texts.push_back(line.line.substr(0, end));
    }
    return texts;
}

std::string XCHG_DebugTest::FileContent(const std::string& path) {
    // Binary mode keeps line ends byte for byte. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
