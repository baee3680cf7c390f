// CCITT Group 4 decoding of a 300 dpi A4 page (2480 x 3508) beside libtiff's fax decoder in the
// same run, both from memory into memory. The ratio (ours / libtiff, by raster bytes per second)
// is printed last.
#include "FILT_BenchRatios.h"
#include "FILT_CCITTFaxDecode.h"
#include "FILT_CCITTFaxEncode.h"
#include "FILT_FilterBuffer.h"

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
constexpr int kRowBytes = (kWidth + 7) / 8;
constexpr unsigned int kWindow = 65536;

// A page of text: lines of glyph-like strokes between margins, 1 = black.
Bytes PageRaster() {
    Bytes raster(static_cast<size_t>(kRowBytes) * kHeight, 0);
    uint32_t state = 7;
    auto next = [&state] {
        state = state * 1103515245 + 12345;
        return (state >> 16) & 0x7FFF;
    };
    for (int top = 200; top + 40 < kHeight - 200; top += 50) {
        int x = 250;
        while (x < kWidth - 250) {
            const int glyph = 12 + static_cast<int>(next() % 20);
            const int pattern = static_cast<int>(next());
            for (int y = top; y < top + 34; ++y) {
                for (int dx = 0; dx < glyph; ++dx) {
                    const bool stem = dx < 3 || (pattern & 1 && dx > glyph - 4);
                    const bool bar = (y - top) % 17 < 3 && (pattern & 2);
                    const bool diagonal = (pattern & 4) && std::abs((y - top) / 2 - dx) < 2;
                    if (stem || bar || diagonal) {
                        const int px = x + dx;
                        raster[static_cast<size_t>(y) * kRowBytes + px / 8] |=
                            static_cast<unsigned char>(0x80 >> (px % 8));
                    }
                }
            }
            x += glyph + 4 + (next() % 7 == 0 ? 20 : 0);
        }
    }
    return raster;
}

Bytes EncodeGroup4(const Bytes& raster) {
    FILT_CCITTFaxEncode encoder;
    encoder.Reset(-1, false, false, true, true, kHeight, kWidth);
    FILT_FilterBuffer in(const_cast<unsigned char*>(raster.data()),
                         static_cast<unsigned int>(raster.size()),
                         FILT_FilterBuffer::BUFFER_BORROWED);
    in.Produce(static_cast<unsigned int>(raster.size()));
    in.SetEOD(true);
    Bytes output(raster.size());
    FILT_FilterBuffer out(output.data(), static_cast<unsigned int>(output.size()),
                          FILT_FilterBuffer::BUFFER_BORROWED);
    while (!out.IsEOD()) {
        encoder.ProcessBytes(in, out);
    }
    output.resize(out.DataAvailable());
    return output;
}

// A TIFF in memory, for libtiff's client interface.
struct MemoryFile {
    Bytes data;
    toff_t position = 0;
};

tmsize_t MemRead(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    const toff_t left = file->data.size() - file->position;
    const tmsize_t n = static_cast<tmsize_t>(static_cast<toff_t>(size) < left ? size : left);
    std::memcpy(buffer, file->data.data() + file->position, static_cast<size_t>(n));
    file->position += static_cast<toff_t>(n);
    return n;
}

tmsize_t MemWrite(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    const toff_t end = file->position + static_cast<toff_t>(size);
    if (end > file->data.size()) {
        file->data.resize(end);
    }
    std::memcpy(file->data.data() + file->position, buffer, static_cast<size_t>(size));
    file->position = end;
    return size;
}

toff_t MemSeek(thandle_t handle, toff_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    file->position = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? file->position + offset
                                          : file->data.size() + offset;
    return file->position;
}

int MemClose(thandle_t) {
    return 0;
}

toff_t MemSize(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->data.size();
}

TIFF* OpenMemory(MemoryFile& file, const char* mode) {
    file.position = 0;
    return TIFFClientOpen("page", mode, &file, MemRead, MemWrite, MemSeek, MemClose, MemSize,
                          nullptr, nullptr);
}

// A one-strip Group 4 TIFF of the page, written by libtiff itself.
MemoryFile Group4Tiff(const Bytes& raster) {
    MemoryFile file;
    TIFF* tiff = OpenMemory(file, "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(kWidth));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(kHeight));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(kHeight));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    for (int y = 0; y < kHeight; ++y) {
        TIFFWriteScanline(tiff, const_cast<unsigned char*>(raster.data()) + y * kRowBytes,
                          static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tiff);
    return file;
}

void OursGroup4(benchmark::State& state, const Bytes& data) {
    Bytes raster(static_cast<size_t>(kRowBytes) * kHeight + kWindow);
    for (auto _ : state) {
        FILT_CCITTFaxDecode decoder;
        decoder.Reset(-1, false, false, true, true, kHeight, kWidth, true, false, 0, 0, true);
        FILT_FilterBuffer in(const_cast<unsigned char*>(data.data()),
                             static_cast<unsigned int>(data.size()),
                             FILT_FilterBuffer::BUFFER_BORROWED);
        in.Produce(static_cast<unsigned int>(data.size()));
        in.SetEOD(true);
        FILT_FilterBuffer out(0u);
        size_t written = 0;
        while (!out.IsEOD()) {
            out.SetBuffer(raster.data() + written, kWindow, FILT_FilterBuffer::BUFFER_BORROWED);
            decoder.ProcessBytes(in, out);
            written += out.DataAvailable();
        }
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRowBytes * kHeight);
}

void LibtiffGroup4(benchmark::State& state, MemoryFile& file) {
    TIFF* tiff = OpenMemory(file, "r");
    Bytes raster(static_cast<size_t>(TIFFStripSize(tiff)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            TIFFReadEncodedStrip(tiff, 0, raster.data(), static_cast<tmsize_t>(raster.size())));
    }
    TIFFClose(tiff);
    state.SetBytesProcessed(int64_t(state.iterations()) * kRowBytes * kHeight);
}

} // namespace

int main(int argc, char** argv) {
    const Bytes page = PageRaster();
    const Bytes ours = EncodeGroup4(page);
    MemoryFile tiff = Group4Tiff(page);
    benchmark::RegisterBenchmark("CCITT/G4/decode/filter", OursGroup4, std::cref(ours));
    benchmark::RegisterBenchmark("CCITT/G4/decode/libtiff", LibtiffGroup4, std::ref(tiff));
    benchmark::Initialize(&argc, argv);
    FILT_BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGroup 4 page: %zu coded bytes (ours), %zu bytes of TIFF file (libtiff)\n",
                ours.size(), tiff.data.size());
    reporter.PrintRatios({{"CCITT/G4/decode/filter", "CCITT/G4/decode/libtiff"}});
    benchmark::Shutdown();
    return 0;
}
