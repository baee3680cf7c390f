// CCITT Group 4 decoding of 300 dpi A4 pages (2480 x 3508) beside libtiff's fax decoder in the
// same run: a text page, a dense clustered-dot halftone and an error-diffused (dithered) photo.
// Each page is coded once by libtiff at start; both decoders read those same coded bytes from
// memory into memory, and throughput counts decoded raster bytes. The ratios (ours / libtiff) are
// printed last.
#include "FILT_BenchRatios.h"
#include "FILT_CCITTFaxDecode.h"
#include "FILT_FilterBuffer.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
// Each row packs eight pixels per byte, with the first pixel in the top bit, rounded up to whole
// bytes: 2480 pixels give exactly 310 bytes, and 310 × 3508 rows give 1,087,480 raster bytes per
// page.
constexpr int kRowBytes = (kWidth + 7) / 8;
constexpr size_t kRasterBytes = static_cast<size_t>(kRowBytes) * kHeight;
// The most output our decoder is offered per call; buffers that our decoder writes into are
// allocated kWindow bytes beyond the page.
constexpr unsigned int kWindow = 65536;

// There is no bounds check, so callers keep x in [0, kWidth) and y in [0, kHeight). For example, x
// = 10 on row 2 sets bit 0x80 >> 2 = 0x20 of byte 2 × 310 + 1.
void SetBlack(Bytes& raster, int x, int y) {
    raster[static_cast<size_t>(y) * kRowBytes + x / 8] |=
        static_cast<unsigned char>(0x80 >> (x % 8));
}

// A page of text: lines of glyph-like strokes between margins, 1 = black.
Bytes TextPage() {
    Bytes raster(kRasterBytes, 0);
    // A fixed seed makes the page identical on every run, so coded sizes and timings are
    // comparable between runs.
    uint32_t state = 7;
    // A wrapping 32-bit linear congruential step that returns bits 16 to 30, so values run from 0
    // to 32767.
    auto next = [&state] {
        state = state * 1103515245 + 12345;
        return (state >> 16) & 0x7FFF;
    };
    // Text lines start every 50 rows with 34-row glyphs, leaving a 16-row gap, and stop 200 rows
    // above the bottom edge.
    for (int top = 200; top + 40 < kHeight - 200; top += 50) {
        int x = 250;
        while (x < kWidth - 250) {
            // Glyph widths run from 12 to 31 columns. The last glyph starts before column 2230, so
            // it ends by column 2260, inside the page.
            const int glyph = 12 + static_cast<int>(next() % 20);
            const int pattern = static_cast<int>(next());
            for (int y = top; y < top + 34; ++y) {
                for (int dx = 0; dx < glyph; ++dx) {
                    // The left stem is always three columns wide. Bit 0 of the pattern adds a
                    // right stem, bit 1 adds bars on glyph rows 0–2 and 17–19, and bit 2 adds a
                    // slope where dx is near half the row, such as columns 9–11 on row 20.
                    const bool stem = dx < 3 || (pattern & 1 && dx > glyph - 4);
                    const bool bar = (y - top) % 17 < 3 && (pattern & 2);
                    const bool diagonal = (pattern & 4) && std::abs((y - top) / 2 - dx) < 2;
                    if (stem || bar || diagonal) {
                        SetBlack(raster, x + dx, y);
                    }
                }
            }
            // After each glyph comes a 4-column gap, plus a 20-column word space whenever the next
            // draw is a multiple of 7.
            x += glyph + 4 + (next() % 7 == 0 ? 20 : 0);
        }
    }
    return raster;
}

// A photograph-like grey level in [0, 1]: broad gradients, folds and round shapes with some
// grain, the way scanned pictures look.
double Grey(int x, int y, uint32_t& noise) {
    const double u = x / static_cast<double>(kWidth);
    const double v = y / static_cast<double>(kHeight);
    // Here 1.0 is white and 0.0 black. The base shading swings around 0.55, and the last term adds
    // finer ripples that grow toward the bottom-right corner.
    double g = 0.55 + 0.25 * std::sin(6.0 * u + 2.0 * v) * std::cos(5.0 * v - u) +
               0.15 * std::sin(40.0 * u * v);
    for (const auto& [cx, cy, r] :
         {std::tuple{0.3, 0.3, 0.12}, std::tuple{0.7, 0.55, 0.2}, std::tuple{0.4, 0.8, 0.09}}) {
        // The vertical distance is stretched by 1.4, so each shape is an ellipse narrower in v.
        // Inside it, d runs from 0 at the centre to 1 at the edge, and the darkening falls from
        // 0.35 to 0.
        const double d = std::hypot(u - cx, (v - cy) * 1.4) / r;
        if (d < 1.0) {
            g -= 0.35 * (1.0 - d * d);
        }
    }
    // The noise state belongs to the caller, so each page's grain depends on its own seed and on
    // scanning pixels in row order. The top byte, 0 to 255, becomes an offset in [−0.03, +0.03].
    noise = noise * 1664525u + 1013904223u;
    g += ((noise >> 24) / 255.0 - 0.5) * 0.06;
    // The value is clamped so that noise and the darkened shapes stay in [0, 1].
    return g < 0.0 ? 0.0 : g > 1.0 ? 1.0 : g;
}

// A clustered-dot halftone of 85 lines per inch at 45 degrees, as printed pictures scan.
Bytes HalftonePage() {
    Bytes raster(kRasterBytes, 0);
    // One halftone cell spans 300 / 85 ≈ 3.53 pixels.
    const double period = 300.0 / 85.0;
    // Along a 45-degree diagonal, x + y grows by √2 per pixel of distance, so dividing by √2 makes
    // each cosine repeat once per period measured along that diagonal.
    const double k = 2.0 * M_PI / period / std::sqrt(2.0);
    uint32_t noise = 1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Each cosine lies in [−1, 1], so the threshold spans [0, 1]. A pixel is black where
            // the grey is below it, so darker tones grow larger dots.
            const double screen = 0.5 + 0.25 * (std::cos(k * (x + y)) + std::cos(k * (x - y)));
            if (Grey(x, y, noise) < screen) {
                SetBlack(raster, x, y);
            }
        }
    }
    return raster;
}

// Floyd-Steinberg error diffusion, as fax drivers and scanners dither pictures.
Bytes DitheredPage() {
    Bytes raster(kRasterBytes, 0);
    // Two error rows alternate. Each has one guard slot at either end, so the spreads to x − 1 at
    // x = 0 and to x + 1 at the last column stay inside the vector.
    std::vector<float> error(2 * (kWidth + 2), 0.0f);
    uint32_t noise = 2;
    for (int y = 0; y < kHeight; ++y) {
        // Row parity picks which half holds this row's incoming error. The + 1 skips the left
        // guard.
        float* here = &error[(y & 1) * (kWidth + 2) + 1];
        float* below = &error[((y + 1) & 1) * (kWidth + 2) + 1];
        // The next row's half still holds the error of two rows back, so it is cleared, guards
        // included, before this row spreads into it.
        std::fill(below - 1, below + kWidth + 1, 0.0f);
        for (int x = 0; x < kWidth; ++x) {
            const float want = static_cast<float>(Grey(x, y, noise)) + here[x];
            // Output 0 means black, matching the grey scale. For example, want 0.7 gives white
            // with error −0.3, and the right neighbour receives −0.13125.
            const float got = want < 0.5f ? 0.0f : 1.0f;
            if (got == 0.0f) {
                SetBlack(raster, x, y);
            }
            const float e = want - got;
            // The weights 7, 3, 5 and 1 sixteenths sum to one, so all of each pixel's error moves
            // on to pixels not yet decided.
            here[x + 1] += e * 7 / 16;
            below[x - 1] += e * 3 / 16;
            below[x] += e * 5 / 16;
            below[x + 1] += e * 1 / 16;
        }
    }
    return raster;
}

// A TIFF in memory, for libtiff's client interface.
struct MemoryFile {
    Bytes data;
    toff_t position = 0;
};

tmsize_t MemRead(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    const toff_t left = file->data.size() - file->position;
    // The read returns at most the bytes left after the position. For example, with 10 left and
    // 100 asked, it copies 10 and returns 10.
    const tmsize_t n = static_cast<tmsize_t>(static_cast<toff_t>(size) < left ? size : left);
    std::memcpy(buffer, file->data.data() + file->position, static_cast<size_t>(n));
    file->position += static_cast<toff_t>(n);
    return n;
}

tmsize_t MemWrite(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    const toff_t end = file->position + static_cast<toff_t>(size);
    // A write past the end grows the vector first. Writes inside it overwrite bytes in place.
    if (end > file->data.size()) {
        file->data.resize(end);
    }
    std::memcpy(file->data.data() + file->position, buffer, static_cast<size_t>(size));
    file->position = end;
    return size;
}

toff_t MemSeek(thandle_t handle, toff_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    // Any whence other than SEEK_SET or SEEK_CUR is taken as relative to the end.
    file->position = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? file->position + offset
                                          : file->data.size() + offset;
    return file->position;
}

// Nothing is released here: the bytes stay in the MemoryFile after the handle closes, which lets
// MakePage reopen them for reading.
int MemClose(thandle_t) {
    return 0;
}

toff_t MemSize(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->data.size();
}

TIFF* OpenMemory(MemoryFile& file, const char* mode) {
    // Rewinding first makes each open, whether for writing or reading, start at byte 0 of the same
    // bytes.
    file.position = 0;
    return TIFFClientOpen("page", mode, &file, MemRead, MemWrite, MemSeek, MemClose, MemSize,
                          nullptr, nullptr);
}

struct Page {
    std::string name;
    Bytes raster;
    // The TIFF is kept so that each libtiff run can open a reader whose directory carries this
    // page's tags.
    MemoryFile tiff; // a one-strip Group 4 TIFF written by libtiff
    Bytes coded;     // its strip: the coded bytes both decoders read
};

Page MakePage(const std::string& name, Bytes raster) {
    Page page{name, std::move(raster), {}, {}};
    TIFF* tiff = OpenMemory(page.tiff, "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(kWidth));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(kHeight));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    // With MINISWHITE, a 1 bit is black, matching SetBlack.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // All rows go in one strip, so raw strip 0 is the entire coded page.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(kHeight));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    for (int y = 0; y < kHeight; ++y) {
        TIFFWriteScanline(tiff, page.raster.data() + static_cast<size_t>(y) * kRowBytes,
                          static_cast<uint32_t>(y), 0);
    }
    // Closing writes the strip and directory into page.tiff. The same bytes are then reopened for
    // reading.
    TIFFClose(tiff);
    tiff = OpenMemory(page.tiff, "r");
    // The strip's byte count comes from the directory just written.
    page.coded.resize(static_cast<size_t>(TIFFRawStripSize(tiff, 0)));
    TIFFReadRawStrip(tiff, 0, page.coded.data(), static_cast<tmsize_t>(page.coded.size()));
    TIFFClose(tiff);
    return page;
}

// Our decoder over the whole page, writing into `raster` through 64 KiB output windows.
void DecodeOurs(const Bytes& coded, Bytes& raster) {
    FILT_CCITTFaxDecode decoder;
    // Reset precedes any ProcessBytes; kHeight and kWidth give the page size.
    decoder.Reset(-1, false, false, true, true, kHeight, kWidth, true, false, 0, 0, true);
    // The input borrows the coded bytes without copying. Produce marks them all as data, and
    // SetEOD says no more will follow.
    FILT_FilterBuffer in(const_cast<unsigned char*>(coded.data()),
                         static_cast<unsigned int>(coded.size()),
                         FILT_FilterBuffer::BUFFER_BORROWED);
    in.Produce(static_cast<unsigned int>(coded.size()));
    in.SetEOD(true);
    // The output starts with no buffer. Each pass points it at the next window of the raster.
    FILT_FilterBuffer out(0u);
    size_t written = 0;
    while (!out.IsEOD()) {
        // The window is clamped to the room left, so it never reaches past the end of the raster.
        const size_t room = raster.size() - written;
        out.SetBuffer(raster.data() + written,
                      static_cast<unsigned int>(room < kWindow ? room : kWindow),
                      FILT_FilterBuffer::BUFFER_BORROWED);
        decoder.ProcessBytes(in, out);
        // The position advances by what the decoder put in this window, so the next window starts
        // right after it.
        written += out.DataAvailable();
    }
}

void Ours(benchmark::State& state, const Page* page) {
    // The raster is allocated once, outside the timed loop, so only decoding is measured.
    Bytes raster(kRasterBytes + kWindow);
    for (auto _ : state) {
        DecodeOurs(page->coded, raster);
        benchmark::DoNotOptimize(raster.data());
    }
    // Throughput counts decoded raster bytes, not coded bytes, so all three pages and both
    // decoders are measured by the same output size.
    state.SetBytesProcessed(int64_t(state.iterations()) * static_cast<int64_t>(kRasterBytes));
}

// libtiff's decoder called directly on the coded bytes.
bool DecodeLibtiff(TIFF* tiff, Bytes& coded, Bytes& raster) {
    // libtiff decodes strip 0 from the given bytes using the tags of the open directory. It
    // returns −1 on failure, which gives false here.
    return TIFFReadFromUserBuffer(tiff, 0, coded.data(), static_cast<tmsize_t>(coded.size()),
                                  raster.data(), static_cast<tmsize_t>(raster.size())) != 0;
}

void Libtiff(benchmark::State& state, Page* page) {
    // The reader is opened once, outside the timed loop, and closed after it.
    TIFF* tiff = OpenMemory(page->tiff, "r");
    // This is a private copy, because the call takes a writable input buffer.
    Bytes coded = page->coded;
    Bytes raster(kRasterBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeLibtiff(tiff, coded, raster));
    }
    TIFFClose(tiff);
    state.SetBytesProcessed(int64_t(state.iterations()) * static_cast<int64_t>(kRasterBytes));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Page> pages;
    pages.push_back(MakePage("text", TextPage()));
    pages.push_back(MakePage("halftone", HalftonePage()));
    pages.push_back(MakePage("dithered", DitheredPage()));
    std::vector<std::pair<std::string, std::string>> pairs;
    for (Page& page : pages) {
        // Both decoders must give the page back exactly before their speed means anything.
        Bytes ours(kRasterBytes + kWindow);
        DecodeOurs(page.coded, ours);
        ours.resize(kRasterBytes);
        Bytes theirs(kRasterBytes);
        TIFF* tiff = OpenMemory(page.tiff, "r");
        Bytes coded = page.coded;
        const bool libtiffDecoded = DecodeLibtiff(tiff, coded, theirs);
        TIFFClose(tiff);
        // A mismatch or a libtiff failure exits with status 1 before any benchmark is registered.
        if (ours != page.raster || !libtiffDecoded || theirs != page.raster) {
            std::fprintf(stderr, "the %s page does not come back exactly\n", page.name.c_str());
            return 1;
        }
        const std::string prefix = "CCITT/G4/decode/" + page.name + "/";
        // This points into pages, which is complete and never grows after this, so the pointer
        // stays valid while the benchmarks run.
        benchmark::RegisterBenchmark((prefix + "filter").c_str(), Ours, &page);
        benchmark::RegisterBenchmark((prefix + "libtiff").c_str(), Libtiff, &page);
        // The names must match the registered ones, since the reporter finds throughputs by run
        // name.
        pairs.emplace_back(prefix + "filter", prefix + "libtiff");
    }
    // Benchmark flags on the command line are parsed only after registration.
    benchmark::Initialize(&argc, argv);
    FILT_BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGroup 4 pages of %d x %d coded by libtiff:", kWidth, kHeight);
    for (const Page& page : pages) {
        std::printf(" %s %zu bytes;", page.name.c_str(), page.coded.size());
    }
    std::printf("\n");
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}
