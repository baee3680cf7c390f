// The debug output's line assembly: text is gathered into lines; each finished line goes,
// stamped with the time of day and indented, to the host's debugger window and to the debug
// file, which is created anew when the first line ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class iXCHG_DebugOutput {
public:
    // The longest line: longer text is broken after this many characters.
    static constexpr size_t kLongestLine = 510;
#if GEOMETRY_FLAVOUR_WIN
    static constexpr char kLineEnd[] = "\r\n";
#else
    static constexpr char kLineEnd[] = "\r";
#endif

    explicit iXCHG_DebugOutput(std::string fileName);
    // Closes the file.
    ~iXCHG_DebugOutput();
    iXCHG_DebugOutput(const iXCHG_DebugOutput&) = delete;
    iXCHG_DebugOutput& operator=(const iXCHG_DebugOutput&) = delete;

    // Each newline ends a line; what follows the last one waits for the next call.
    void Write(const char* text);
    // The characters that wait for the end of their line.
    const char* Pending() const {
        return m_line;
    }

private:
    void EndLine();

    const std::string m_fileName;
    // The longest line with its line end and the terminating zero.
    char m_line[kLongestLine + sizeof(kLineEnd)];
    size_t m_length;
    std::FILE* m_file;
};
