// macrez [--finder-info TYPE CREATOR] SOURCE OUTPUT: compiles a text source of Mac resources into
// the resource fork of OUTPUT, written as file systems without forks keep it: OUTPUT with an empty
// data fork, and the fork (with the type and creator that --finder-info gives) in the AppleDouble
// companion "._OUTPUT".
#include "AppleDouble.h"
#include "MacRezFinderInfo.h"
#include "MacRezFork.h"
#include "MacRezSource.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw macrez::SourceError("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    const bool withFinderInfo = argc == 6 && std::string(argv[1]) == "--finder-info";
    if (argc != 3 && !withFinderInfo) {
        std::cerr << "usage: macrez [--finder-info TYPE CREATOR] SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourcePath = argv[argc - 2];
    const std::string outputPath = argv[argc - 1];
    try {
        std::ifstream in(sourcePath, std::ios::binary);
        if (!in)
            throw macrez::SourceError("cannot read the file");
        std::ostringstream text;
        text << in.rdbuf();
        size_t slash = sourcePath.find_last_of('/');
        std::string baseDir = slash == std::string::npos ? "." : sourcePath.substr(0, slash);
        AppleDouble companion;
        companion.resourceFork = macrez::BuildFork(macrez::ParseSource(text.str(), baseDir));
        if (withFinderInfo) {
            companion.finderInfo = AppleDouble::FinderInfoOf(macrez::FourCharCode(argv[2]),
                                                             macrez::FourCharCode(argv[3]));
        }
        WriteFile(AppleDouble::CompanionPath(outputPath), companion.Bytes());
        WriteFile(outputPath, {});
    } catch (const std::exception& e) {
        std::cerr << "macrez: " << sourcePath << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
