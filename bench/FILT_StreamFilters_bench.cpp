// Throughput of the stream filters, each beside the strongest peers this machine can build, in
// the same run: zlib and libdeflate for Flate; for ASCIIHex, hex encoders and decoders written
// here (FILT_HexPeers.h): the filter's own vector steps without the filter, and independent
// published methods; a loop of memcpy and memset blocks (and qpdf's
// Pl_RunLength) for RunLength; memcpy of the same bytes as the limit. Decoders count the bytes
// they write, encoders the bytes they read. Each filter runs on page-content-like text and on
// the samples of two images: a drawing (flat areas, gradients, lettering) and a photograph (shading
// and noise). Ratios (medians when run with repetitions) are printed last.
#include "FILT_ASCII85Decode.h"
#include "FILT_ASCII85Encode.h"
#include "FILT_ASCIIHexDecode.h"
#include "FILT_ASCIIHexEncode.h"
#include "FILT_BenchRatios.h"
#include "FILT_FilterBuffer.h"
#include "FILT_FlateDecode.h"
#include "FILT_FlateEncode.h"
#include "FILT_HexPeers.h"
#include "FILT_PredictDecode.h"
#include "FILT_PredictEncode.h"
#include "FILT_RunLengthDecode.h"
#include "FILT_RunLengthEncode.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <libdeflate.h>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/Pl_RunLength.hh>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Sixteen MiB, 16,777,216 bytes: the size of the content sample and the plain byte count used for
// the ASCII85 and PNG Up rows.
constexpr size_t kDataSize = 16 << 20;
// Every filter run and both zlib loops write in windows of this size; output buffers carry spare
// windows so the last one fits.
constexpr unsigned int kWindow = 16384;
// 2400 × 1800 RGB pixels give 12,960,000 sample bytes per image.
constexpr int kImageWidth = 2400;
constexpr int kImageHeight = 1800;

// Page-content-like bytes: words, numbers and runs, compressible but not trivially.
const Bytes& ContentData() {
    // A function-local static, built once on first use and shared by every benchmark that reads
    // it.
    static const Bytes data = [] {
        Bytes bytes;
        bytes.reserve(kDataSize);
        // A fixed seed, so every run measures the same bytes.
        uint32_t state = 12345;
        static const char* const words[] = {"BT ", "/F1 12 Tf ", "0 0 612 792 re ",   "ET\n",
                                            "q ",  "Q\n",        "1 0 0 1 72 720 cm "};
        while (bytes.size() < kDataSize) {
            // A linear congruential step; uint32_t arithmetic wraps modulo 2^32, which is well
            // defined for unsigned types.
            state = state * 1103515245 + 12345;
            // Ten outcomes: 0 to 6 (seven in ten) append a word, 7 appends a run, and 8 and 9
            // append eight noisy bytes.
            const unsigned int pick = (state >> 16) % 10;
            if (pick < 7) {
                const char* word = words[pick];
                bytes.insert(bytes.end(), word, word + std::strlen(word));
            } else if (pick == 7) {
                // A run of 1 to 40 copies of the state's low byte.
                bytes.insert(bytes.end(), 1 + (state >> 8) % 40, static_cast<unsigned char>(state));
            } else {
                for (int i = 0; i < 8; ++i) {
                    // The shifts step by 3 bits, so neighbouring bytes share bits of the state and
                    // are not independent noise.
                    bytes.push_back(static_cast<unsigned char>(state >> (i * 3)));
                }
            }
        }
        // The last piece can overshoot, so the sample is trimmed to exactly kDataSize.
        bytes.resize(kDataSize);
        return bytes;
    }();
    return data;
}

// Out-of-range values saturate, and in-range values are truncated by the cast: -3 gives 0, 300
// gives 255, 12.9 gives 12.
unsigned char Clamp(double value) {
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// RGB samples of a drawing: a white page with flat coloured boxes, a gradient band and rows of
// dark letter-like strokes.
const Bytes& DrawingData() {
    static const Bytes data = [] {
        // Every channel starts at 255, so pixels that no branch touches stay white.
        Bytes bytes(size_t(kImageWidth) * kImageHeight * 3, 255);
        uint32_t state = 77;
        for (int y = 0; y < kImageHeight; ++y) {
            for (int x = 0; x < kImageWidth; ++x) {
                unsigned char* pixel = &bytes[(size_t(y) * kImageWidth + x) * 3];
                // Rows 201 to 499 form the gradient band. Red runs from 0 at x = 0 to 254 at x =
                // 2399 (2399 × 255 / 2400 = 254.9, truncated). Green is 154 at y = 201 (255 −
                // 100.5).
                if (y > 200 && y < 500) {
                    pixel[0] = Clamp(x * 255.0 / kImageWidth);
                    pixel[1] = Clamp(255 - y / 2.0);
                    pixel[2] = 180;
                } else if ((x / 300 + y / 250) % 3 == 0 && y > 600) {
                    pixel[0] = static_cast<unsigned char>(40 * (x / 300));
                    pixel[1] = 120;
                    pixel[2] = static_cast<unsigned char>(30 * (y / 250));
                } else if (y % 40 < 24 && y > 600) {
                    state = state * 1103515245 + 12345;
                    if ((x % 14 < 3 || (state >> 28) == 0) && x % 700 < 600) {
                        pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(20 + x % 3);
                    }
                }
            }
        }
        return bytes;
    }();
    return data;
}

// RGB samples of a photograph: smooth shading, soft shapes, texture and sensor noise.
const Bytes& PhotoData() {
    static const Bytes data = [] {
        Bytes bytes;
        // The exact size is reserved, so the push_back calls below never reallocate.
        bytes.reserve(size_t(kImageWidth) * kImageHeight * 3);
        uint32_t state = 99;
        for (int y = 0; y < kImageHeight; ++y) {
            for (int x = 0; x < kImageWidth; ++x) {
                const double u = double(x) / kImageWidth;
                const double v = double(y) / kImageHeight;
                // Pixels below a wavy horizon, near v = 0.55 ± 0.08, are ground; the rest are sky.
                const bool ground = v > std::sin(u * 9.0) * 0.08 + 0.55;
                const double texture =
                    ground ? 30 * std::sin(x * 0.21 + std::sin(y * 0.13) * 3) * std::sin(y * 0.17)
                           : 6 * std::sin(x * 0.05 + y * 0.02);
                for (int c = 0; c < 3; ++c) {
                    state = state * 1103515245 + 12345;
                    // Uniform noise from -12 to +12.
                    const double noise = double((state >> 16) % 25) - 12;
                    // On the ground, channels brighten with c and to the right; in the sky, they
                    // brighten downward and fall with c.
                    const double base = ground ? 70 + 40 * c + 30 * u : 150 + 80 * v - 35 * c;
                    bytes.push_back(Clamp(base + texture + noise));
                }
            }
        }
        return bytes;
    }();
    return data;
}

// Runs a filter over all of input into output, handing it 16 KiB output windows.
size_t RunFilter(FILT_Filter& filter, const Bytes& input, Bytes& output) {
    // The filter reads the caller's bytes in place. The const_cast is needed only because
    // FILT_FilterBuffer takes a non-const pointer. The unsigned int size limits input to below 4
    // GiB, far above these samples.
    FILT_FilterBuffer in(const_cast<unsigned char*>(input.data()),
                         static_cast<unsigned int>(input.size()),
                         FILT_FilterBuffer::BUFFER_BORROWED);
    // The whole input is marked as produced and as the end of data before the first call.
    in.Produce(static_cast<unsigned int>(input.size()));
    in.SetEOD(true);
    size_t written = 0;
    // The output buffer starts empty; each pass below points it at the next window.
    FILT_FilterBuffer out(0u);
    while (!out.IsEOD()) {
        // The buffer grows when less than a window remains: it doubles and adds a window. For
        // example, Encoded's 12,960,000-byte start becomes 25,936,384. A resize can move the data,
        // which is why the window is re-pointed after it on every pass.
        if (output.size() - written < kWindow) {
            output.resize(output.size() * 2 + kWindow);
        }
        out.SetBuffer(output.data() + written, kWindow, FILT_FilterBuffer::BUFFER_BORROWED);
        filter.ProcessBytes(in, out);
        // Each pass counts what the filter put in its fresh window.
        written += out.DataAvailable();
    }
    return written;
}

// An empty Configure leaves the filter at its defaults.
template <class Filter>
using Configure = std::function<void(Filter&)>;

template <class Filter>
Bytes Encoded(const Bytes& plain, const Configure<Filter>& configure = {}) {
    Filter filter;
    if (configure) {
        configure(filter);
    }
    // The first guess is the plain size. RunFilter grows the buffer as needed, and the resize then
    // trims it to the bytes actually written.
    Bytes output(plain.size());
    output.resize(RunFilter(filter, plain, output));
    return output;
}

// Our filter over input; plainBytes is what it counts: the input of an encoder, the output of a
// decoder.
template <class Filter>
void BenchFilter(benchmark::State& state, const Bytes& input, size_t plainBytes,
                 const Configure<Filter>& configure) {
    // Room for all of the output, so that no run grows the buffer while it is timed.
    Bytes output(std::max(input.size() * 3, plainBytes) + 2 * kWindow);
    // A fresh filter each iteration, so no state carries from one run to the next; only the output
    // buffer is reused.
    for (auto _ : state) {
        Filter filter;
        if (configure) {
            configure(filter);
        }
        benchmark::DoNotOptimize(RunFilter(filter, input, output));
    }
    // Throughput is always counted in plain bytes, so encoder and decoder rows of one sample
    // compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plainBytes));
}

void BenchMemcpy(benchmark::State& state, const Bytes& input) {
    Bytes output(input.size());
    for (auto _ : state) {
        std::memcpy(output.data(), input.data(), input.size());
        // Forces the copy to be treated as observable, so it cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

using Loop = size_t (*)(const Bytes& in, Bytes& out);

// A peer that turns all of input into output in one call.
void BenchLoop(benchmark::State& state, const Bytes& input, size_t plainBytes, Loop loop) {
    // The same sizing as BenchFilter: three output bytes per input byte covers hex digits with
    // white space, and plainBytes covers a decoder.
    Bytes output(std::max(input.size() * 3, plainBytes) + 64);
    for (auto _ : state) {
        benchmark::DoNotOptimize(loop(input, output));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plainBytes));
}

// qpdf's run-length pipeline over the whole input, its output discarded.
void BenchQpdfRunLength(benchmark::State& state, const Bytes& input, size_t plainBytes,
                        bool encode) {
    // The pipeline is built and finished inside the loop, so its setup is timed along with the
    // writing.
    for (auto _ : state) {
        Pl_Discard discard;
        Pl_RunLength runLength("bench", &discard,
                               encode ? Pl_RunLength::a_encode : Pl_RunLength::a_decode);
        runLength.write(input.data(), input.size());
        runLength.finish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plainBytes));
}

// RunLength decoding as a plain loop of memcpy (literal blocks) and memset (runs).
size_t RunLengthBlocks(const Bytes& in, Bytes& out) {
    // The length byte decides the block. 0 to 127 copy that many plus one literal bytes (127
    // copies 128). 129 to 255 repeat the next byte 257 − length times (129 gives 128, 255 gives
    // 2). 128 ends the data.
    const unsigned char* p = in.data();
    const unsigned char* const end = p + in.size();
    unsigned char* o = out.data();
    while (p < end) {
        const unsigned int length = *p++;
        if (length < 128) {
            std::memcpy(o, p, length + 1);
            p += length + 1;
            o += length + 1;
        } else if (length > 128) {
            std::memset(o, *p++, 257 - length);
            o += 257 - length;
        } else {
            break;
        }
    }
    return size_t(o - out.data());
}

// Each group of four bytes is read big-endian and written as five base-85 digits from '!'. The
// digits are filled from the last position back, so the most significant comes first: v = 1 gives
// "!!!!\"". An all-zero group becomes the single byte 'z'.
size_t SimpleA85Encode(const Bytes& in, Bytes& out) {
    size_t n = 0;
    for (size_t i = 0; i + 4 <= in.size(); i += 4) {
        uint32_t v = (uint32_t(in[i]) << 24) | (uint32_t(in[i + 1]) << 16) |
                     (uint32_t(in[i + 2]) << 8) | in[i + 3];
        if (v == 0) {
            out[n++] = 'z';
            continue;
        }
        for (int k = 4; k >= 0; --k) {
            out[n + k] = static_cast<unsigned char>('!' + v % 85);
            v /= 85;
        }
        n += 5;
    }
    return n;
}

// Bytes from '!' to 'u' are digits, and every fifth digit emits four big-endian bytes. 'z' counts
// only at the start of a group and stands for four zero bytes. All other bytes are passed over.
size_t SimpleA85Decode(const Bytes& in, Bytes& out) {
    size_t n = 0;
    uint32_t v = 0;
    int count = 0;
    for (unsigned char c : in) {
        if (c == 'z' && count == 0) {
            std::memset(&out[n], 0, 4);
            n += 4;
        } else if (c >= '!' && c <= 'u') {
            v = v * 85 + (c - '!');
            if (++count == 5) {
                out[n++] = static_cast<unsigned char>(v >> 24);
                out[n++] = static_cast<unsigned char>(v >> 16);
                out[n++] = static_cast<unsigned char>(v >> 8);
                out[n++] = static_cast<unsigned char>(v);
                v = 0;
                count = 0;
            }
        }
    }
    return n;
}

// A row holds 1000 pixels of three colours, so it is 3000 bytes.
constexpr int kColumns = 1000; // 3000-byte RGB rows

// Predictor 12 is the PNG Up predictor in the PDF scheme (10 plus the PNG filter type).
void SetPngUp(FILT_PredictBase& filter) {
    filter.SetPredictor(12);
    filter.SetColumns(kColumns);
    filter.SetColors(3);
}

// Each encoded row is one filter-type byte followed by 3000 bytes. The type byte is skipped and
// every sample gets the byte above it added, with 0 above the first row. For example, 10 above 250
// gives 260, which wraps to 4.
size_t SimplePngUpDecode(const Bytes& in, Bytes& out) {
    const size_t row = kColumns * 3;
    size_t n = 0;
    for (size_t i = 0; i + row + 1 <= in.size(); i += row + 1) {
        for (size_t k = 0; k < row; ++k) {
            const unsigned char above = n >= row ? out[n - row] : 0;
            out[n] = static_cast<unsigned char>(in[i + 1 + k] + above);
            ++n;
        }
    }
    return n;
}

// zlib alone, with the same 16 KiB output windows as the filters.
void BenchZlibDeflate(benchmark::State& state, const Bytes& input) {
    // Sized by zlib's bound for the whole input, and allocated once outside the timed loop.
    Bytes output(compressBound(static_cast<uLong>(input.size())));
    for (auto _ : state) {
        z_stream stream{};
        // Level 1 is zlib's fastest level, matching the level given to libdeflate below.
        deflateInit(&stream, 1);
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        int result = Z_OK;
        size_t written = 0;
        // With Z_FINISH, deflate fills at most one window per call and returns Z_STREAM_END only
        // once everything is written.
        while (result != Z_STREAM_END) {
            stream.next_out = output.data() + written;
            stream.avail_out = kWindow;
            result = deflate(&stream, Z_FINISH);
            // The bytes written are the window size minus what deflate left unused.
            written += kWindow - stream.avail_out;
        }
        deflateEnd(&stream);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BenchZlibInflate(benchmark::State& state, const Bytes& input, size_t plainBytes) {
    // The spare window holds the last window's worth of room past plainBytes.
    Bytes output(plainBytes + kWindow);
    for (auto _ : state) {
        z_stream stream{};
        inflateInit(&stream);
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        int result = Z_OK;
        size_t written = 0;
        // The loop runs while inflate reports Z_OK; Z_STREAM_END or any error ends it.
        while (result == Z_OK) {
            stream.next_out = output.data() + written;
            stream.avail_out = kWindow;
            result = inflate(&stream, Z_NO_FLUSH);
            written += kWindow - stream.avail_out;
        }
        inflateEnd(&stream);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plainBytes));
}

// libdeflate works on whole buffers only: all the input in, all the output at once.
void BenchLibdeflateCompress(benchmark::State& state, const Bytes& input) {
    // Level 1, as given to zlib's deflateInit.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    Bytes output(libdeflate_zlib_compress_bound(compressor, input.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(libdeflate_zlib_compress(compressor, input.data(), input.size(),
                                                          output.data(), output.size()));
    }
    libdeflate_free_compressor(compressor);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BenchLibdeflateDecompress(benchmark::State& state, const Bytes& input, size_t plainBytes) {
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    // Exactly the plain size, since libdeflate writes the whole result into one buffer.
    Bytes output(plainBytes);
    for (auto _ : state) {
        size_t written = 0;
        if (libdeflate_zlib_decompress(decompressor, input.data(), input.size(), output.data(),
                                       output.size(), &written) != LIBDEFLATE_SUCCESS) {
            // The error marks the row as failed, and the break stops its timing loop.
            state.SkipWithError("libdeflate refused the stream");
            break;
        }
        benchmark::DoNotOptimize(written);
    }
    libdeflate_free_decompressor(decompressor);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plainBytes));
}

// The benchmark registered with this setting is named "64-digit lines", with carriage returns
// ending the lines.
void SetObjectModelLines(FILT_ASCIIHexEncode& encoder) {
    encoder.SetLineLength(32);
    encoder.SetEOL("\r");
}

void SetUnbrokenLines(FILT_ASCIIHexEncode& encoder) {
    // 2^30 is far beyond the 25,920,000 digits of the photograph, so no line break occurs.
    encoder.SetLineLength(1u << 30);
}

// A peer that does not give the expected bytes would make its figures meaningless.
void CheckPeer(const char* name, Loop loop, const Bytes& input, const Bytes& expected) {
    // After trimming to the returned count, the whole vectors are compared, so both length and
    // every byte must match.
    Bytes output(std::max(input.size() * 3, expected.size()) + 64);
    output.resize(loop(input, output));
    if (output != expected) {
        // Checks run in main before any benchmark is registered to run, so a bad peer stops the
        // program before any timing.
        std::fprintf(stderr, "peer %s gives wrong bytes\n", name);
        std::exit(1);
    }
}

// Registers one benchmark and returns its name.
template <class... Args>
std::string Register(const std::string& name, Args&&... args) {
    // Returning the name lets a registration sit directly inside a compare call.
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...);
    return name;
}

// The reference points to a static sample that lives for the whole program.
struct Sample {
    const char* name;
    const Bytes& plain;
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<Sample> samples = {
        {"content", ContentData()}, {"drawing", DrawingData()}, {"photo", PhotoData()}};
    // Pairs of a filter row name and a peer row name, printed as ratios after all rows have run.
    std::vector<std::pair<std::string, std::string>> pairs;
    auto compare = [&pairs](const std::string& ours, const std::vector<std::string>& peers) {
        for (const std::string& peer : peers) {
            pairs.emplace_back(ours, peer);
        }
    };
    // Inputs live until the benchmarks have run.
    std::vector<std::unique_ptr<Bytes>> inputs;
    // Each input is moved into its own heap object, so references handed to benchmarks stay valid
    // when the vector grows.
    auto keep = [&inputs](Bytes bytes) -> const Bytes& {
        inputs.push_back(std::make_unique<Bytes>(std::move(bytes)));
        return *inputs.back();
    };

    for (const Sample& sample : samples) {
        // Row names look like "Flate/encode/content/filter".
        const std::string at = std::string("/") + sample.name + "/";
        const Bytes& plain = sample.plain;
        const size_t size = plain.size();

        // Encoded once by the filter; both decoder rows and their peers read these same bytes.
        const Bytes& flate = keep(Encoded<FILT_FlateEncode>(plain));
        compare(Register("Flate/encode" + at + "filter", BenchFilter<FILT_FlateEncode>,
                         std::cref(plain), size, nullptr),
                {Register("Flate/encode" + at + "zlib", BenchZlibDeflate, std::cref(plain)),
                 Register("Flate/encode" + at + "libdeflate", BenchLibdeflateCompress,
                          std::cref(plain))});
        compare(Register("Flate/decode" + at + "filter", BenchFilter<FILT_FlateDecode>,
                         std::cref(flate), size, nullptr),
                {Register("Flate/decode" + at + "zlib", BenchZlibInflate, std::cref(flate), size),
                 Register("Flate/decode" + at + "libdeflate", BenchLibdeflateDecompress,
                          std::cref(flate), size)});

        const Bytes& runLength = keep(Encoded<FILT_RunLengthEncode>(plain));
        // The memcpy and memset loop must rebuild the plain bytes before its figures are
        // registered.
        CheckPeer("RunLengthBlocks", RunLengthBlocks, runLength, plain);
        compare(Register("RunLength/encode" + at + "filter", BenchFilter<FILT_RunLengthEncode>,
                         std::cref(plain), size, nullptr),
                {Register("RunLength/encode" + at + "qpdf", BenchQpdfRunLength, std::cref(plain),
                          size, true)});
        compare(Register("RunLength/decode" + at + "filter", BenchFilter<FILT_RunLengthDecode>,
                         std::cref(runLength), size, nullptr),
                {Register("RunLength/decode" + at + "memcpy+memset", BenchLoop,
                          std::cref(runLength), size, RunLengthBlocks),
                 Register("RunLength/decode" + at + "qpdf", BenchQpdfRunLength,
                          std::cref(runLength), size, false)});
    }

    // ASCIIHex carries image samples in real files: the photograph's. Its peers are the filter's
    // own vector steps without the filter ("own steps", the cost of the filter around them) and
    // other published methods written here ("independent"): FILT_HexPeers.h.
    const Bytes& photo = PhotoData();
    const size_t photoSize = photo.size();
    // Two hex forms of the photograph: one unbroken line and lines broken by SetObjectModelLines.
    const Bytes& hex = keep(Encoded<FILT_ASCIIHexEncode>(photo, SetUnbrokenLines));
    const Bytes& hexLines = keep(Encoded<FILT_ASCIIHexEncode>(photo, SetObjectModelLines));
    // The encoders are checked against this. The filter's one-line output is thus expected to be
    // their digits followed by exactly one more byte.
    const Bytes digits(hex.begin(), hex.end() - 1);
    const std::vector<std::pair<std::string, Loop>> encoders = {
        {"own steps avx2", hexpeer::OwnStepsAvx2Encode},
        {"own steps ssse3", hexpeer::OwnStepsSsse3Encode},
        {"independent avx2 arithmetic", hexpeer::ArithmeticAvx2Encode},
        {"independent 256-entry pair table", hexpeer::PairTableEncode},
        {"independent per-digit table", hexpeer::PerDigitTableEncode}};
    const std::vector<std::pair<std::string, Loop>> decoders = {
        {"own steps avx2", hexpeer::OwnStepsAvx2Decode},
        {"independent avx2 classify", hexpeer::ClassifyAvx2Decode},
        {"independent 65536-entry pair table", hexpeer::PairTableDecode}};
    std::vector<std::string> encoderRows;
    for (const auto& [name, loop] : encoders) {
        // Each encoder must turn the photograph into exactly those digits.
        CheckPeer(name.c_str(), loop, photo, digits);
        encoderRows.push_back(
            Register("ASCIIHex/encode/" + name, BenchLoop, std::cref(photo), photoSize, loop));
    }
    // Each filter setting is paired with every peer encoder.
    compare(Register("ASCIIHex/encode/filter 64-digit lines", BenchFilter<FILT_ASCIIHexEncode>,
                     std::cref(photo), photoSize, SetObjectModelLines),
            encoderRows);
    compare(Register("ASCIIHex/encode/filter one line", BenchFilter<FILT_ASCIIHexEncode>,
                     std::cref(photo), photoSize, SetUnbrokenLines),
            encoderRows);
    // No configuration, so the filter's default line length; the row is named "80-digit lines".
    compare(Register("ASCIIHex/encode/filter 80-digit lines", BenchFilter<FILT_ASCIIHexEncode>,
                     std::cref(photo), photoSize, nullptr),
            encoderRows);
    // Every decoder runs on both forms; in the broken form, the line ends are white space that the
    // decoders skip.
    for (const auto& [lines, encoded] :
         {std::pair<std::string, const Bytes*>{"one line", &hex}, {"64-digit lines", &hexLines}}) {
        std::vector<std::string> rows;
        for (const auto& [name, loop] : decoders) {
            // Every decoder must give back the photograph exactly from either form.
            CheckPeer(name.c_str(), loop, *encoded, photo);
            rows.push_back(Register("ASCIIHex/decode " + lines + "/" + name, BenchLoop,
                                    std::cref(*encoded), photoSize, loop));
        }
        compare(Register("ASCIIHex/decode " + lines + "/filter", BenchFilter<FILT_ASCIIHexDecode>,
                         std::cref(*encoded), photoSize, nullptr),
                rows);
    }

    const Bytes& content = ContentData();
    // ASCII85 rows use the content sample, and their loops are not checked against the filter's
    // bytes.
    const Bytes& a85 = keep(Encoded<FILT_ASCII85Encode>(content));
    compare(Register("ASCII85/encode/filter", BenchFilter<FILT_ASCII85Encode>, std::cref(content),
                     kDataSize, nullptr),
            {Register("ASCII85/encode/loop", BenchLoop, std::cref(content), kDataSize,
                      SimpleA85Encode)});
    compare(
        Register("ASCII85/decode/filter", BenchFilter<FILT_ASCII85Decode>, std::cref(a85),
                 kDataSize, nullptr),
        {Register("ASCII85/decode/loop", BenchLoop, std::cref(a85), kDataSize, SimpleA85Decode)});

    // The same settings go to encoder and decoder, so both agree on row width and predictor.
    const Bytes& pngUp = keep(Encoded<FILT_PredictEncode>(content, SetPngUp));
    compare(Register("PNG Up/decode/filter", BenchFilter<FILT_PredictDecode>, std::cref(pngUp),
                     kDataSize, SetPngUp),
            {Register("PNG Up/decode/loop", BenchLoop, std::cref(pngUp), kDataSize,
                      SimplePngUpDecode)});

    // The limit: copying the plain bytes once.
    Register("memcpy", BenchMemcpy, std::cref(content));

    // Parses the benchmark flags, such as filters and repetitions; the rows registered above are
    // what those flags select from.
    benchmark::Initialize(&argc, argv);
    FILT_BenchRatioReporter reporter;
    // The custom reporter records the runs, so the ratios can be printed once all rows have
    // finished.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}
