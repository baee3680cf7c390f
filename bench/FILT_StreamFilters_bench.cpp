// Throughput of the stream filters, each beside the strongest independent peers this machine
// can build, in the same run: zlib and libdeflate for Flate; SSSE3 and AVX2 hex encoders and
// decoders written here for ASCIIHex; a loop of memcpy and memset blocks (and qpdf's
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

constexpr size_t kDataSize = 16 << 20;
constexpr unsigned int kWindow = 16384;
constexpr int kImageWidth = 2400;
constexpr int kImageHeight = 1800;

// Page-content-like bytes: words, numbers and runs, compressible but not trivially.
const Bytes& ContentData() {
    static const Bytes data = [] {
        Bytes bytes;
        bytes.reserve(kDataSize);
        uint32_t state = 12345;
        static const char* const words[] = {"BT ", "/F1 12 Tf ", "0 0 612 792 re ",   "ET\n",
                                            "q ",  "Q\n",        "1 0 0 1 72 720 cm "};
        while (bytes.size() < kDataSize) {
            state = state * 1103515245 + 12345;
            const unsigned int pick = (state >> 16) % 10;
            if (pick < 7) {
                const char* word = words[pick];
                bytes.insert(bytes.end(), word, word + std::strlen(word));
            } else if (pick == 7) {
                bytes.insert(bytes.end(), 1 + (state >> 8) % 40, static_cast<unsigned char>(state));
            } else {
                for (int i = 0; i < 8; ++i) {
                    bytes.push_back(static_cast<unsigned char>(state >> (i * 3)));
                }
            }
        }
        bytes.resize(kDataSize);
        return bytes;
    }();
    return data;
}

unsigned char Clamp(double value) {
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// RGB samples of a drawing: a white page with flat coloured boxes, a gradient band and rows of
// dark letter-like strokes.
const Bytes& DrawingData() {
    static const Bytes data = [] {
        Bytes bytes(size_t(kImageWidth) * kImageHeight * 3, 255);
        uint32_t state = 77;
        for (int y = 0; y < kImageHeight; ++y) {
            for (int x = 0; x < kImageWidth; ++x) {
                unsigned char* pixel = &bytes[(size_t(y) * kImageWidth + x) * 3];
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
        bytes.reserve(size_t(kImageWidth) * kImageHeight * 3);
        uint32_t state = 99;
        for (int y = 0; y < kImageHeight; ++y) {
            for (int x = 0; x < kImageWidth; ++x) {
                const double u = double(x) / kImageWidth;
                const double v = double(y) / kImageHeight;
                const bool ground = v > std::sin(u * 9.0) * 0.08 + 0.55;
                const double texture =
                    ground ? 30 * std::sin(x * 0.21 + std::sin(y * 0.13) * 3) * std::sin(y * 0.17)
                           : 6 * std::sin(x * 0.05 + y * 0.02);
                for (int c = 0; c < 3; ++c) {
                    state = state * 1103515245 + 12345;
                    const double noise = double((state >> 16) % 25) - 12;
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
    FILT_FilterBuffer in(const_cast<unsigned char*>(input.data()),
                         static_cast<unsigned int>(input.size()),
                         FILT_FilterBuffer::BUFFER_BORROWED);
    in.Produce(static_cast<unsigned int>(input.size()));
    in.SetEOD(true);
    size_t written = 0;
    FILT_FilterBuffer out(0u);
    while (!out.IsEOD()) {
        if (output.size() - written < kWindow) {
            output.resize(output.size() * 2 + kWindow);
        }
        out.SetBuffer(output.data() + written, kWindow, FILT_FilterBuffer::BUFFER_BORROWED);
        filter.ProcessBytes(in, out);
        written += out.DataAvailable();
    }
    return written;
}

template <class Filter>
using Configure = std::function<void(Filter&)>;

template <class Filter>
Bytes Encoded(const Bytes& plain, const Configure<Filter>& configure = {}) {
    Filter filter;
    if (configure) {
        configure(filter);
    }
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
    for (auto _ : state) {
        Filter filter;
        if (configure) {
            configure(filter);
        }
        benchmark::DoNotOptimize(RunFilter(filter, input, output));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plainBytes));
}

void BenchMemcpy(benchmark::State& state, const Bytes& input) {
    Bytes output(input.size());
    for (auto _ : state) {
        std::memcpy(output.data(), input.data(), input.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

using Loop = size_t (*)(const Bytes& in, Bytes& out);

// A peer that turns all of input into output in one call.
void BenchLoop(benchmark::State& state, const Bytes& input, size_t plainBytes, Loop loop) {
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

// binascii.hexlify: a table look-up per digit.
size_t ScalarHexEncode(const Bytes& in, Bytes& out) {
    static const char digits[] = "0123456789abcdef";
    size_t n = 0;
    for (unsigned char b : in) {
        out[n++] = digits[b >> 4];
        out[n++] = digits[b & 15];
    }
    return n;
}

// Sixteen bytes into 32 lower-case digits: each nibble looked up with a byte shuffle.
__attribute__((target("ssse3"))) size_t Ssse3HexEncode(const Bytes& in, Bytes& out) {
    const __m128i digits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b',
                                         'c', 'd', 'e', 'f');
    const __m128i low = _mm_set1_epi8(0x0F);
    size_t i = 0;
    unsigned char* o = out.data();
    for (; i + 16 <= in.size(); i += 16, o += 32) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&in[i]));
        const __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(bytes, 4), low));
        const __m128i lowDigits = _mm_shuffle_epi8(digits, _mm_and_si128(bytes, low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(high, lowDigits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpackhi_epi8(high, lowDigits));
    }
    for (; i < in.size(); ++i) {
        *o++ = "0123456789abcdef"[in[i] >> 4];
        *o++ = "0123456789abcdef"[in[i] & 15];
    }
    return size_t(o - out.data());
}

__attribute__((target("avx2"))) size_t Avx2HexEncode(const Bytes& in, Bytes& out) {
    const __m256i digits = _mm256_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a',
                                            'b', 'c', 'd', 'e', 'f', '0', '1', '2', '3', '4', '5',
                                            '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f');
    const __m256i low = _mm256_set1_epi8(0x0F);
    size_t i = 0;
    unsigned char* o = out.data();
    for (; i + 32 <= in.size(); i += 32, o += 64) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&in[i]));
        const __m256i high =
            _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), low));
        const __m256i lowDigits = _mm256_shuffle_epi8(digits, _mm256_and_si256(bytes, low));
        const __m256i first = _mm256_unpacklo_epi8(high, lowDigits);  // bytes 0-7, 16-23
        const __m256i second = _mm256_unpackhi_epi8(high, lowDigits); // bytes 8-15, 24-31
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
    for (; i < in.size(); ++i) {
        *o++ = "0123456789abcdef"[in[i] >> 4];
        *o++ = "0123456789abcdef"[in[i] & 15];
    }
    return size_t(o - out.data());
}

int DigitValue(unsigned char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

bool IsHexSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Where the vector loop stopped: white space is skipped, or else one pair decoded; false at the
// end or at a byte that is no digit.
__attribute__((noinline)) bool ScalarHexStep(const unsigned char*& p, const unsigned char* end,
                                             unsigned char*& o) {
    const unsigned char* const start = p;
    while (p < end && IsHexSpace(*p)) {
        ++p;
    }
    if (p != start) {
        return true;
    }
    if (end - p < 2) {
        return false;
    }
    const int high = DigitValue(p[0]);
    const int low = DigitValue(p[1]);
    if ((high | low) < 0) {
        return false;
    }
    *o++ = static_cast<unsigned char>(high * 16 + low);
    p += 2;
    return true;
}

// 16 digits into 8 bytes (32 into 16 for AVX2) with the checks of every digit; in a block with
// another byte, the pairs before it; white space between pairs skipped by the scalar step.
__attribute__((target("ssse3"))) size_t Ssse3HexDecode(const Bytes& in, Bytes& out) {
    const unsigned char* next = in.data();
    const unsigned char* const end = next + in.size();
    unsigned char* written = out.data();
    const __m128i weights = _mm_set1_epi16(0x0110); // high digit x 16 + low digit
    do {
        // The vector loop on copies that stay in registers.
        const unsigned char* p = next;
        unsigned char* o = written;
        while (end - p >= 16) {
            _mm_prefetch(reinterpret_cast<const char*>(p) + 512, _MM_HINT_T0);
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i digit = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
            const __m128i letter =
                _mm_sub_epi8(_mm_or_si128(chars, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
            const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
            const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
            const unsigned int valid =
                static_cast<unsigned int>(_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)));
            // A digit's low four bits, plus 9 for a letter.
            const __m128i values = _mm_add_epi8(
                _mm_and_si128(chars, _mm_set1_epi8(0x0F)),
                _mm_and_si128(_mm_cmpgt_epi8(chars, _mm_set1_epi8('9')), _mm_set1_epi8(9)));
            const __m128i pairs = _mm_maddubs_epi16(values, weights);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(pairs, pairs));
            if (valid != 0xFFFF) {
                const unsigned int digits = unsigned(__builtin_ctz(~valid)) & ~1u;
                p += digits;
                o += digits / 2;
                break;
            }
            p += 16;
            o += 8;
        }
        next = p;
        written = o;
    } while (ScalarHexStep(next, end, written));
    return size_t(written - out.data());
}

__attribute__((target("avx2"))) size_t Avx2HexDecode(const Bytes& in, Bytes& out) {
    const unsigned char* next = in.data();
    const unsigned char* const end = next + in.size();
    unsigned char* written = out.data();
    const __m256i weights = _mm256_set1_epi16(0x0110);
    do {
        // The vector loop on copies that stay in registers.
        const unsigned char* p = next;
        unsigned char* o = written;
        while (end - p >= 32) {
            _mm_prefetch(reinterpret_cast<const char*>(p) + 512, _MM_HINT_T0);
            const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i digit = _mm256_sub_epi8(chars, _mm256_set1_epi8('0'));
            const __m256i letter = _mm256_sub_epi8(_mm256_or_si256(chars, _mm256_set1_epi8(0x20)),
                                                   _mm256_set1_epi8('a'));
            const __m256i isDigit =
                _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
            const __m256i isLetter =
                _mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(5)), letter);
            const unsigned int valid =
                static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_or_si256(isDigit, isLetter)));
            // A digit's low four bits, plus 9 for a letter.
            const __m256i values =
                _mm256_add_epi8(_mm256_and_si256(chars, _mm256_set1_epi8(0x0F)),
                                _mm256_and_si256(_mm256_cmpgt_epi8(chars, _mm256_set1_epi8('9')),
                                                 _mm256_set1_epi8(9)));
            const __m256i pairs = _mm256_maddubs_epi16(values, weights);
            const __m256i packed =
                _mm256_permute4x64_epi64(_mm256_packus_epi16(pairs, pairs), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(packed));
            if (valid != 0xFFFFFFFFu) {
                const unsigned int digits = unsigned(__builtin_ctz(~valid)) & ~1u;
                p += digits;
                o += digits / 2;
                break;
            }
            p += 32;
            o += 16;
        }
        next = p;
        written = o;
    } while (ScalarHexStep(next, end, written));
    return size_t(written - out.data());
}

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

constexpr int kColumns = 1000; // 3000-byte RGB rows

void SetPngUp(FILT_PredictBase& filter) {
    filter.SetPredictor(12);
    filter.SetColumns(kColumns);
    filter.SetColors(3);
}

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
    Bytes output(compressBound(static_cast<uLong>(input.size())));
    for (auto _ : state) {
        z_stream stream{};
        deflateInit(&stream, 1);
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        int result = Z_OK;
        size_t written = 0;
        while (result != Z_STREAM_END) {
            stream.next_out = output.data() + written;
            stream.avail_out = kWindow;
            result = deflate(&stream, Z_FINISH);
            written += kWindow - stream.avail_out;
        }
        deflateEnd(&stream);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BenchZlibInflate(benchmark::State& state, const Bytes& input, size_t plainBytes) {
    Bytes output(plainBytes + kWindow);
    for (auto _ : state) {
        z_stream stream{};
        inflateInit(&stream);
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(input.size());
        int result = Z_OK;
        size_t written = 0;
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
    Bytes output(plainBytes);
    for (auto _ : state) {
        size_t written = 0;
        if (libdeflate_zlib_decompress(decompressor, input.data(), input.size(), output.data(),
                                       output.size(), &written) != LIBDEFLATE_SUCCESS) {
            state.SkipWithError("libdeflate refused the stream");
            break;
        }
        benchmark::DoNotOptimize(written);
    }
    libdeflate_free_decompressor(decompressor);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plainBytes));
}

void SetObjectModelLines(FILT_ASCIIHexEncode& encoder) {
    encoder.SetLineLength(32);
    encoder.SetEOL("\r");
}

void SetUnbrokenLines(FILT_ASCIIHexEncode& encoder) {
    encoder.SetLineLength(1u << 30);
}

// A peer that does not give the expected bytes would make its figures meaningless.
void CheckPeer(const char* name, Loop loop, const Bytes& input, const Bytes& expected) {
    Bytes output(std::max(input.size() * 3, expected.size()) + 64);
    output.resize(loop(input, output));
    if (output != expected) {
        std::fprintf(stderr, "peer %s gives wrong bytes\n", name);
        std::exit(1);
    }
}

// Registers one benchmark and returns its name.
template <class... Args>
std::string Register(const std::string& name, Args&&... args) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...);
    return name;
}

struct Sample {
    const char* name;
    const Bytes& plain;
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<Sample> samples = {
        {"content", ContentData()}, {"drawing", DrawingData()}, {"photo", PhotoData()}};
    std::vector<std::pair<std::string, std::string>> pairs;
    auto compare = [&pairs](const std::string& ours, std::initializer_list<std::string> peers) {
        for (const std::string& peer : peers) {
            pairs.emplace_back(ours, peer);
        }
    };
    // Inputs live until the benchmarks have run.
    std::vector<std::unique_ptr<Bytes>> inputs;
    auto keep = [&inputs](Bytes bytes) -> const Bytes& {
        inputs.push_back(std::make_unique<Bytes>(std::move(bytes)));
        return *inputs.back();
    };

    for (const Sample& sample : samples) {
        const std::string at = std::string("/") + sample.name + "/";
        const Bytes& plain = sample.plain;
        const size_t size = plain.size();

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

    // ASCIIHex carries image samples in real files: the photograph's.
    const Bytes& photo = PhotoData();
    const size_t photoSize = photo.size();
    const Bytes& hex = keep(Encoded<FILT_ASCIIHexEncode>(photo, SetUnbrokenLines));
    const Bytes& hexLines = keep(Encoded<FILT_ASCIIHexEncode>(photo, SetObjectModelLines));
    CheckPeer("Ssse3HexEncode", Ssse3HexEncode, photo, Bytes(hex.begin(), hex.end() - 1));
    CheckPeer("Avx2HexEncode", Avx2HexEncode, photo, Bytes(hex.begin(), hex.end() - 1));
    for (const Bytes* encoded : {&hex, &hexLines}) {
        CheckPeer("Ssse3HexDecode", Ssse3HexDecode, *encoded, photo);
        CheckPeer("Avx2HexDecode", Avx2HexDecode, *encoded, photo);
    }
    const std::string ssse3Encode =
        Register("ASCIIHex/encode/ssse3", BenchLoop, std::cref(photo), photoSize, Ssse3HexEncode);
    const std::string avx2Encode =
        Register("ASCIIHex/encode/avx2", BenchLoop, std::cref(photo), photoSize, Avx2HexEncode);
    const std::string scalarEncode =
        Register("ASCIIHex/encode/scalar", BenchLoop, std::cref(photo), photoSize, ScalarHexEncode);
    compare(Register("ASCIIHex/encode/filter 64-digit lines", BenchFilter<FILT_ASCIIHexEncode>,
                     std::cref(photo), photoSize, SetObjectModelLines),
            {ssse3Encode, avx2Encode, scalarEncode});
    compare(Register("ASCIIHex/encode/filter one line", BenchFilter<FILT_ASCIIHexEncode>,
                     std::cref(photo), photoSize, SetUnbrokenLines),
            {ssse3Encode, avx2Encode});
    compare(Register("ASCIIHex/decode one line/filter", BenchFilter<FILT_ASCIIHexDecode>,
                     std::cref(hex), photoSize, nullptr),
            {Register("ASCIIHex/decode one line/avx2", BenchLoop, std::cref(hex), photoSize,
                      Avx2HexDecode),
             Register("ASCIIHex/decode one line/ssse3", BenchLoop, std::cref(hex), photoSize,
                      Ssse3HexDecode)});
    compare(Register("ASCIIHex/decode 64-digit lines/filter", BenchFilter<FILT_ASCIIHexDecode>,
                     std::cref(hexLines), photoSize, nullptr),
            {Register("ASCIIHex/decode 64-digit lines/avx2", BenchLoop, std::cref(hexLines),
                      photoSize, Avx2HexDecode),
             Register("ASCIIHex/decode 64-digit lines/ssse3", BenchLoop, std::cref(hexLines),
                      photoSize, Ssse3HexDecode)});

    const Bytes& content = ContentData();
    const Bytes& a85 = keep(Encoded<FILT_ASCII85Encode>(content));
    compare(Register("ASCII85/encode/filter", BenchFilter<FILT_ASCII85Encode>, std::cref(content),
                     kDataSize, nullptr),
            {Register("ASCII85/encode/loop", BenchLoop, std::cref(content), kDataSize,
                      SimpleA85Encode)});
    compare(
        Register("ASCII85/decode/filter", BenchFilter<FILT_ASCII85Decode>, std::cref(a85),
                 kDataSize, nullptr),
        {Register("ASCII85/decode/loop", BenchLoop, std::cref(a85), kDataSize, SimpleA85Decode)});

    const Bytes& pngUp = keep(Encoded<FILT_PredictEncode>(content, SetPngUp));
    compare(Register("PNG Up/decode/filter", BenchFilter<FILT_PredictDecode>, std::cref(pngUp),
                     kDataSize, SetPngUp),
            {Register("PNG Up/decode/loop", BenchLoop, std::cref(pngUp), kDataSize,
                      SimplePngUpDecode)});

    // The limit: copying the plain bytes once.
    Register("memcpy", BenchMemcpy, std::cref(content));

    benchmark::Initialize(&argc, argv);
    FILT_BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}
