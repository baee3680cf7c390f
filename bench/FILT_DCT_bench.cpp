// DCT (JPEG) decoding beside libjpeg-turbo called directly on the same coded bytes with the same
// settings (no fancy upsampling, every line asked for at once), both from memory into memory:
// large photograph-like JPEGs made by cjpeg (4:2:0 and 4:4:4 colour, grey, progressive,
// arithmetic-coded), large smooth pictures at low quality that decode fastest per pixel, where the
// cost of each output window shows most, and the largest real JPEGs (made by cameras and image
// editors) found in the folders of FILT_DCT_BENCH_JPEGS (colon-separated), by default
// /usr/share/backgrounds, where the Debian packages ukui-wallpapers and lomiri-wallpapers-20.04 put
// theirs. The filter gets output windows of FILT_DCT_BENCH_WINDOW bytes, 65536 by default.
// Throughput counts decoded bytes; the ratios (ours / libjpeg, medians when run with repetitions)
// are printed last.
#include "FILT_BenchRatios.h"
#include "FILT_DCTDecode.h"
#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <malloc.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// This caps how many real JPEGs are taken, largest first.
constexpr size_t kRealJpegs = 8;

// The output window: FILT_DCT_BENCH_WINDOW bytes, else 64 KiB.
unsigned int Window() {
    // The static is set up once. Values outside 1024 to 2^30, or text strtoul cannot read (which
    // gives 0), fall back to 65536: for example, "512" gives 65536 and "131072" gives 131072.
    static const unsigned int window = [] {
        const char* text = std::getenv("FILT_DCT_BENCH_WINDOW");
        const unsigned long value = text ? std::strtoul(text, nullptr, 10) : 0;
        return value >= 1024 && value <= (1ul << 30) ? static_cast<unsigned int>(value) : 65536u;
    }();
    return window;
}

// A photograph-like picture: smooth shading, soft shapes, fine texture and sensor noise.
Bytes PhotoLikeImage(int width, int height, int components) {
    // Samples are interleaved per pixel, row by row, as a PNM expects.
    Bytes samples(size_t(width) * height * components);
    uint32_t state = 99;
    size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            const double sky = 150 + 80 * v;
            const double hill = std::sin(u * 9.0 + std::sin(v * 5.0) * 2.0) * 0.08 + 0.55;
            // Below the wavy line, near v = 0.55 ± 0.08, lies ground with strong texture. Above it
            // is sky with faint texture.
            const bool ground = v > hill;
            const double texture =
                ground ? 30 * std::sin(x * 0.21 + std::sin(y * 0.13) * 3) * std::sin(y * 0.17) +
                             10 * std::sin(x * 1.3 + y * 0.7)
                       : 6 * std::sin(x * 0.05 + y * 0.02);
            // The bright disc has radius 0.12 around (0.7, 0.3), and only the sky base adds it.
            const double disc = std::hypot(u - 0.7, v - 0.3) < 0.12 ? 60 : 0;
            for (int c = 0; c < components; ++c) {
                // Each component draws its own noise, in [−12, 12], from a fixed seed, so the
                // image is the same on every run.
                state = state * 1103515245 + 12345;
                const double noise = double((state >> 16) % 25) - 12;
                // Component c shifts the base, so the colour channels differ.
                const double base = ground ? 70 + 40 * c + 30 * u : sky - 35 * c + disc;
                const double value = base + texture + noise;
                samples[at++] = static_cast<unsigned char>(value < 0     ? 0
                                                           : value > 255 ? 255
                                                                         : value);
            }
        }
    }
    return samples;
}

// A smooth picture with few coefficients per block, the kind that decodes fastest per pixel: broad
// colour gradients and slow waves, no texture and no noise.
Bytes SmoothImage(int width, int height, int components) {
    Bytes samples(size_t(width) * height * components);
    size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            const double wave = 40 * std::sin(u * 7.0 + v * 3.0) * std::cos(v * 5.0 - u * 2.0);
            for (int c = 0; c < components; ++c) {
                // The channel index scales the vertical ramp and the wave, so channels differ. For
                // example, at u = v = 0 the wave is 0 and every channel is 60.
                const double value =
                    60 + 90 * u + 60 * v * (c + 1) / components + wave * (c + 1) / 3;
                samples[at++] = static_cast<unsigned char>(value < 0     ? 0
                                                           : value > 255 ? 255
                                                                         : value);
            }
        }
    }
    return samples;
}

// cjpeg's output for a PNM written to a temporary file.
Bytes Cjpeg(const Bytes& samples, int width, int height, int components,
            const std::string& options) {
    // mkdtemp replaces the X's in place with a unique name, giving each call its own folder.
    char folder[] = "/tmp/dct-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        throw std::runtime_error("no temporary folder");
    }
    const std::string pnm = std::string(folder) + "/in.pnm";
    const std::string jpg = std::string(folder) + "/out.jpg";
    FILE* file = std::fopen(pnm.c_str(), "wb");
    // The header is P5 for one component and P6 for three, followed by the raw interleaved
    // samples.
    std::fprintf(file, "%s\n%d %d\n255\n", components == 1 ? "P5" : "P6", width, height);
    std::fwrite(samples.data(), 1, samples.size(), file);
    std::fclose(file);
    // The command runs through the shell, so the options are split into words there.
    const std::string command = "cjpeg " + options + " -outfile " + jpg + " " + pnm;
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("cjpeg failed: " + command);
    }
    Bytes jpeg;
    file = std::fopen(jpg.c_str(), "rb");
    unsigned char chunk[65536];
    size_t n = 0;
    // The JPEG is read back in 64 KiB chunks until fread returns 0.
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        jpeg.insert(jpeg.end(), chunk, chunk + n);
    }
    std::fclose(file);
    std::remove(pnm.c_str());
    std::remove(jpg.c_str());
    rmdir(folder);
    return jpeg;
}

struct Image {
    std::string name;
    Bytes jpeg;
    // The output size the filter must produce exactly; for cjpeg images it is the source sample
    // count.
    size_t decodedBytes;
};

// What libjpeg-turbo makes of a JPEG with the benchmark's settings: its samples, or nothing when
// it refuses the data.
Bytes LibjpegSamples(const Bytes& jpeg) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    // The captureless lambda converts to libjpeg's handler type. It throws instead of the default
    // exit, so a refused file is dropped rather than ending the program.
    err.error_exit = [](j_common_ptr) { throw std::runtime_error("libjpeg refused the data"); };
    jpeg_create_decompress(&cinfo);
    Bytes samples;
    try {
        jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&cinfo, TRUE);
        // The same setting as LibjpegDecode, so these samples are what the benchmark's peer
        // produces.
        cinfo.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&cinfo);
        const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
        samples.resize(stride * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            // Each call writes one row at output_scanline, the next row not yet read.
            JSAMPROW row = samples.data() + cinfo.output_scanline * stride;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    } catch (const std::runtime_error&) {
        // A refusal leaves no samples, which callers take to mean the file is not usable.
        samples.clear();
    }
    jpeg_destroy_decompress(&cinfo);
    return samples;
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The largest JPEG files of the folders, at most kRealJpegs, that libjpeg-turbo decodes.
std::vector<Image> RealJpegs() {
    const char* folders = std::getenv("FILT_DCT_BENCH_JPEGS");
    // An unset variable means the default folder.
    std::istringstream list(folders ? folders : "/usr/share/backgrounds");
    std::vector<std::pair<uintmax_t, std::filesystem::path>> files;
    std::string folder;
    while (std::getline(list, folder, ':')) {
        // The error_code form makes a missing or unreadable folder yield no entries instead of
        // throwing.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string extension = entry.path().extension().string();
            // Extensions are compared in lower case, so ".JPG" counts too.
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (entry.is_regular_file() && (extension == ".jpg" || extension == ".jpeg")) {
                files.emplace_back(entry.file_size(), entry.path());
            }
        }
    }
    // Reverse iterators sort by size from largest down; equal sizes are ordered by path.
    std::sort(files.rbegin(), files.rend());
    std::vector<Image> images;
    for (const auto& [size, path] : files) {
        // Only decodable files count toward the cap, so a refused large file lets a smaller one
        // in.
        if (images.size() == kRealJpegs) {
            break;
        }
        Bytes jpeg = ReadFile(path);
        // libjpeg-turbo's output size becomes the size both decoders are held to.
        const size_t decoded = LibjpegSamples(jpeg).size();
        if (decoded > 0) {
            images.push_back({"real " + path.filename().string(), std::move(jpeg), decoded});
        }
    }
    // Missing real JPEGs are only reported; the synthetic rows still run.
    if (images.empty()) {
        std::fprintf(stderr,
                     "No real JPEGs in %s: their rows are left out (install the Debian packages "
                     "ukui-wallpapers and lomiri-wallpapers-20.04, or name folders of JPEGs in "
                     "FILT_DCT_BENCH_JPEGS).\n",
                     folders ? folders : "/usr/share/backgrounds");
    }
    return images;
}

// Runs a filter over all of input, handing it output windows of Window() bytes.
size_t RunFilter(FILT_Filter& filter, const Bytes& input, Bytes& output) {
    // The input borrows the JPEG's bytes; Produce and SetEOD mark them as all the data there is.
    FILT_FilterBuffer in(const_cast<unsigned char*>(input.data()),
                         static_cast<unsigned int>(input.size()),
                         FILT_FilterBuffer::BUFFER_BORROWED);
    in.Produce(static_cast<unsigned int>(input.size()));
    in.SetEOD(true);
    FILT_FilterBuffer out(0u);
    size_t written = 0;
    const unsigned int window = Window();
    while (!out.IsEOD()) {
        // When less than a full window is left, the output grows to twice its size plus a window.
        // Sized as OursDecode does (36,000,000 + 65,536 bytes for a 4000 × 3000 RGB image), it
        // never needs to grow, because at the end exactly one window remains.
        if (output.size() - written < window) {
            output.resize(output.size() * 2 + window);
        }
        // Each window starts where the last one's data ended.
        out.SetBuffer(output.data() + written, window, FILT_FilterBuffer::BUFFER_BORROWED);
        filter.ProcessBytes(in, out);
        written += out.DataAvailable();
    }
    return written;
}

void OursDecode(benchmark::State& state, const Image& image) {
    // This size lets RunFilter finish without resizing inside the timed loop.
    Bytes output(image.decodedBytes + Window());
    for (auto _ : state) {
        // A fresh decoder per iteration makes every iteration decode the whole JPEG from its
        // start.
        FILT_DCTDecode decoder;
        try {
            // Any size other than libjpeg-turbo's marks the run as failed and leaves the loop.
            if (RunFilter(decoder, image.jpeg, output) != image.decodedBytes) {
                state.SkipWithError("wrong size");
                break;
            }
        } catch (const GLIB_Exception& e) {
            // A GLIB_Exception from the filter fails only this benchmark, not the program.
            state.SkipWithError("refused");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.decodedBytes));
}

void LibjpegDecode(benchmark::State& state, const Image& image) {
    Bytes output(image.decodedBytes);
    // The row pointers are kept across iterations, so only the first iteration sizes the vector.
    std::vector<JSAMPROW> rows;
    for (auto _ : state) {
        // Setup and teardown happen inside the loop, matching the fresh filter per iteration in
        // OursDecode.
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, image.jpeg.data(), static_cast<unsigned long>(image.jpeg.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&cinfo);
        const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
        // Every line gets a pointer so all remaining lines can be asked for at once. The loop
        // continues from output_scanline because a call may return fewer lines.
        rows.resize(cinfo.output_height);
        for (JDIMENSION y = 0; y < cinfo.output_height; ++y) {
            rows[y] = output.data() + y * stride;
        }
        while (cinfo.output_scanline < cinfo.output_height) {
            jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline,
                                cinfo.output_height - cinfo.output_scanline);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        // ClobberMemory makes the writes into output count as used, so they are not optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.decodedBytes));
}

// The filter must give libjpeg-turbo's bytes, or its figures would mean nothing.
void CheckSameSamples(const std::vector<Image>& images) {
    for (const Image& image : images) {
        Bytes output(image.decodedBytes + Window());
        FILT_DCTDecode decoder;
        // Trimming to what was written means both the size and every byte must match.
        output.resize(RunFilter(decoder, image.jpeg, output));
        if (output != LibjpegSamples(image.jpeg)) {
            std::fprintf(stderr, "the filter's samples of %s differ from libjpeg-turbo's\n",
                         image.name.c_str());
            std::exit(1);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // libjpeg's whole-image buffers (progressive and arithmetic-coded images) come from the heap
    // and stay there, for both decoders: with glibc's moving threshold, whether a run paid for
    // fresh pages would depend on which benchmarks ran before it.
    mallopt(M_MMAP_MAX, 0);
    // −1 turns off trimming, so memory freed at the end of one iteration stays for the next.
    mallopt(M_TRIM_THRESHOLD, -1);
    // At 4000 × 3000, the colour source holds 36,000,000 samples and the grey one 12,000,000.
    const Bytes colour = PhotoLikeImage(4000, 3000, 3);
    const Bytes grey = PhotoLikeImage(4000, 3000, 1);
    // A 4:2:0 colour JPEG still decodes to full-resolution RGB, so every colour row expects the
    // source's size.
    const size_t colourBytes = colour.size();
    std::vector<Image> images = {
        {"4000x3000 RGB 4:2:0 q85", Cjpeg(colour, 4000, 3000, 3, "-quality 85"), colourBytes},
        {"4000x3000 RGB 4:4:4 q92 optimized",
         Cjpeg(colour, 4000, 3000, 3, "-quality 92 -sample 1x1 -optimize"), colourBytes},
        {"4000x3000 grey q85", Cjpeg(grey, 4000, 3000, 1, "-quality 85 -grayscale"), grey.size()},
        {"4000x3000 RGB progressive q80", Cjpeg(colour, 4000, 3000, 3, "-quality 80 -progressive"),
         colourBytes},
        {"4000x3000 RGB arithmetic q85", Cjpeg(colour, 4000, 3000, 3, "-quality 85 -arithmetic"),
         colourBytes},
    };
    // Pairs from this index up to madeByCjpeg belong to the smooth images, in the same order as
    // images.
    const size_t photoLike = images.size();
    // At 6000 × 3000 … rather, 6000 × 4000, the smooth colour source holds 72,000,000 samples.
    const Bytes smooth = SmoothImage(6000, 4000, 3);
    const Bytes smoothGrey = SmoothImage(6000, 4000, 1);
    images.push_back({"6000x4000 smooth RGB 4:2:0 q50", Cjpeg(smooth, 6000, 4000, 3, "-quality 50"),
                      smooth.size()});
    images.push_back({"6000x4000 smooth RGB 4:4:4 q60",
                      Cjpeg(smooth, 6000, 4000, 3, "-quality 60 -sample 1x1"), smooth.size()});
    images.push_back({"6000x4000 smooth grey q50",
                      Cjpeg(smoothGrey, 6000, 4000, 1, "-quality 50 -grayscale"),
                      smoothGrey.size()});
    // Real JPEGs come last, so pairs from here to the end are theirs.
    const size_t madeByCjpeg = images.size();
    for (Image& real : RealJpegs()) {
        images.push_back(std::move(real));
    }
    // Verification runs before registration and exits on the first image whose samples differ.
    CheckSameSamples(images);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Image& image : images) {
        const std::string ours = "DCT/" + image.name + "/filter";
        const std::string peer = "DCT/" + image.name + "/libjpeg-turbo";
        // std::cref passes references into images, which does not change after this, so they stay
        // valid while the benchmarks run.
        benchmark::RegisterBenchmark(ours.c_str(), OursDecode, std::cref(image));
        benchmark::RegisterBenchmark(peer.c_str(), LibjpegDecode, std::cref(image));
        // The names must match the registered ones, since the reporter finds throughputs by run
        // name.
        pairs.emplace_back(ours, peer);
    }
    benchmark::Initialize(&argc, argv);
    FILT_BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const Image& image : images) {
        std::printf("JPEG %-45s %9zu bytes\n", image.name.c_str(), image.jpeg.size());
    }
    std::printf("JPEG output windows of %u bytes\n", Window());
    reporter.PrintRatios(pairs);
    // These slices are the three smooth images and then the real ones. An empty slice, as when no
    // real JPEGs were found, prints nothing.
    reporter.PrintRatioSpread("smooth JPEGs", std::vector<std::pair<std::string, std::string>>(
                                                  pairs.begin() + static_cast<long>(photoLike),
                                                  pairs.begin() + static_cast<long>(madeByCjpeg)));
    reporter.PrintRatioSpread("real JPEGs",
                              std::vector<std::pair<std::string, std::string>>(
                                  pairs.begin() + static_cast<long>(madeByCjpeg), pairs.end()));
    benchmark::Shutdown();
    return 0;
}
