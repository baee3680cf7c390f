// Images in PNM form and the libjpeg-turbo command-line tools (cjpeg, djpeg) as the peers of the
// DCT filters.
#pragma once

#include "FILT_TestHarness.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

struct SampleImage {
    int width = 0;
    int height = 0;
    int components = 0; // 1 gray, 3 RGB, 4 CMYK
    Bytes samples;      // lines top first, components interleaved
};

// Smooth gradients with a few edges: what JPEG is for.
inline SampleImage MakeSampleImage(int width, int height, int components) {
    SampleImage image{width, height, components, {}};
    image.samples.reserve(static_cast<size_t>(width) * height * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                int value = (x * (3 + c) + y * (5 - c)) % 256;
                if ((x / 16 + y / 16) % 4 == c % 4) {
                    value = 255 - value / 2;
                }
                image.samples.push_back(static_cast<unsigned char>(value));
            }
        }
    }
    return image;
}

inline Bytes ToPnm(const SampleImage& image) {
    const std::string header = std::string(image.components == 1 ? "P5" : "P6") + "\n" +
                               std::to_string(image.width) + " " + std::to_string(image.height) +
                               "\n255\n";
    Bytes pnm = ToBytes(header);
    pnm.insert(pnm.end(), image.samples.begin(), image.samples.end());
    return pnm;
}

// The samples of a binary PGM or PPM.
inline Bytes PnmSamples(const Bytes& pnm) {
    size_t at = 0;
    int fields = 0;
    while (fields < 4 && at < pnm.size()) {
        while (at < pnm.size() && std::isspace(pnm[at])) {
            ++at;
        }
        while (at < pnm.size() && !std::isspace(pnm[at])) {
            ++at;
        }
        ++fields;
    }
    return Bytes(pnm.begin() + static_cast<long>(at) + 1, pnm.end());
}

inline Bytes Cjpeg(const SampleImage& image, const std::string& options) {
    TempFolder folder;
    WriteFile(folder.Path("in.pnm"), ToPnm(image));
    return RunCommand("cjpeg " + options + " '" + folder.Path("in.pnm") + "'");
}

// djpeg's samples of JPEG data (djpeg warns but goes on with damaged data).
inline Bytes Djpeg(const Bytes& jpeg, const std::string& options = "-nosmooth") {
    TempFolder folder;
    WriteFile(folder.Path("in.jpg"), jpeg);
    return PnmSamples(RunCommand(
        "djpeg " + options + " -pnm '" + folder.Path("in.jpg") + "' 2>/dev/null", {0, 2}));
}

struct JpegSegment {
    int marker; // 0xD8 SOI, 0xE0 APP0, 0xDB DQT, ...
    size_t offset;
    size_t length; // data bytes after the length field
};

// The marker segments from the start of image up to the start of scan.
inline std::vector<JpegSegment> HeaderSegments(const Bytes& jpeg) {
    std::vector<JpegSegment> segments;
    size_t at = 0;
    while (at + 1 < jpeg.size() && jpeg[at] == 0xFF) {
        const int marker = jpeg[at + 1];
        if (marker == 0xD8) {
            segments.push_back({marker, at, 0});
            at += 2;
            continue;
        }
        const size_t length = (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]) - 2;
        segments.push_back({marker, at, length});
        if (marker == 0xDA) {
            break;
        }
        at += 4 + length;
    }
    return segments;
}

inline int MaxDifference(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) {
        return 256;
    }
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    }
    return most;
}

inline double MeanDifference(const Bytes& a, const Bytes& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        sum += std::abs(int(a[i]) - int(b[i]));
    }
    return a.empty() ? 0 : sum / static_cast<double>(a.size());
}
