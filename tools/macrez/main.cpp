// macrez SOURCE OUTPUT: compiles a text source of Mac resources into a file in the resource-fork
// layout.
#include "MacRezFork.h"
#include "MacRezSource.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: macrez SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourcePath = argv[1];
    try {
        std::ifstream in(sourcePath, std::ios::binary);
        if (!in)
            throw macrez::SourceError("cannot read the file");
        std::ostringstream text;
        text << in.rdbuf();
        size_t slash = sourcePath.find_last_of('/');
        std::string baseDir = slash == std::string::npos ? "." : sourcePath.substr(0, slash);
        std::vector<uint8_t> fork = macrez::BuildFork(macrez::ParseSource(text.str(), baseDir));
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(fork.data()),
                  static_cast<std::streamsize>(fork.size()));
        if (!out)
            throw macrez::SourceError(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "macrez: " << sourcePath << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
