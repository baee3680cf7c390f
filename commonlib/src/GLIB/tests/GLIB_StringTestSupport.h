// Helpers of the string tests: running the independent Python checks that sit beside them.
#pragma once

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace glib_string_test {

// The folder of this source file, where the Python helpers live.
inline std::string TestFolder() {
    const std::string file = __FILE__;
    return file.substr(0, file.find_last_of('/'));
}

// The standard output of a command, and whether it ended with status 0.
inline bool RunCommand(const std::string& command, std::string* output) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return false;
    }
    char chunk[4096];
    size_t count = 0;
    while ((count = fread(chunk, 1, sizeof(chunk), pipe.get())) > 0) {
        output->append(chunk, count);
    }
    return pclose(pipe.release()) == 0;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Hexadecimal numbers separated by spaces.
inline std::vector<unsigned long> HexNumbers(const std::string& text) {
    std::vector<unsigned long> numbers;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        numbers.push_back(std::stoul(word, nullptr, 16));
    }
    return numbers;
}

} // namespace glib_string_test
