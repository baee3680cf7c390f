// resimage ART_FILE OUT_DIR: writes every picture of the art file as a Windows image file, a
// picture with a hot spot as NAME.cur (doubled to the 32-pixel cursor size), any other as
// NAME.bmp with a one-pixel white margin.
#include "ResArt.h"
#include "ResImageFormats.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw resart::ArtError("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: resimage ART_FILE OUT_DIR\n";
        return 2;
    }
    try {
        for (const auto& [name, image] : resart::ReadArtFile(argv[1])) {
            bool isCursor = image.hasHotSpot;
            std::string path = std::string(argv[2]) + "/" + name + (isCursor ? ".cur" : ".bmp");
            WriteFile(path, isCursor ? resart::MakeCurFile(image.Scaled(2))
                                     : resart::MakeBmpFile(image.Padded(1)));
        }
    } catch (const std::exception& e) {
        std::cerr << "resimage: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
