// Throughput of the stream filters over 16 MiB of page-content-like data, each beside its
// strongest independent peer on this machine in the same run: zlib for Flate, qpdf's
// Pl_RunLength for RunLength, loops written as Python's binascii writes them (unhexlify, and
// bytes.fromhex for hex broken into lines) for ASCIIHex, and memcpy of the same bytes as the
// limit. Every figure counts the plain (decoded) bytes, whichever way the filter runs. Ratios
// (medians when run with repetitions) are printed last.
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
#include <qpdf/Pl_Discard.hh>
#include <qpdf/Pl_RunLength.hh>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kDataSize = 16 << 20;
constexpr unsigned int kWindow = 16384;

// Page-content-like bytes: words, numbers and runs, compressible but not trivially.
const Bytes& SampleData() {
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
Bytes Encoded(const std::function<void(Filter&)>& configure = {}) {
    Filter filter;
    if (configure) {
        configure(filter);
    }
    Bytes output(kDataSize);
    output.resize(RunFilter(filter, SampleData(), output));
    return output;
}

// The plain bytes of a run: what an encoder reads or what a decoder writes.
int64_t PlainBytes(const Bytes& input, size_t written) {
    return int64_t(written < input.size() ? input.size() : written);
}

template <class Filter>
void BenchFilter(benchmark::State& state, const Bytes& input,
                 const std::function<void(Filter&)>& configure = {}) {
    Bytes output(input.size() * 3 + kWindow);
    size_t written = 0;
    for (auto _ : state) {
        Filter filter;
        if (configure) {
            configure(filter);
        }
        written = RunFilter(filter, input, output);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PlainBytes(input, written));
}

void BenchMemcpy(benchmark::State& state, const Bytes& input) {
    Bytes output(input.size());
    for (auto _ : state) {
        std::memcpy(output.data(), input.data(), input.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BenchLoop(benchmark::State& state, const Bytes& input,
               const std::function<size_t(const Bytes&, Bytes&)>& loop) {
    Bytes output(input.size() * 3 + 16);
    size_t written = 0;
    for (auto _ : state) {
        written = loop(input, output);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PlainBytes(input, written));
}

// qpdf's run-length pipeline over the whole input, its output discarded.
void BenchQpdfRunLength(benchmark::State& state, const Bytes& input, bool encode) {
    for (auto _ : state) {
        Pl_Discard discard;
        Pl_RunLength runLength("bench", &discard,
                               encode ? Pl_RunLength::a_encode : Pl_RunLength::a_decode);
        runLength.write(input.data(), input.size());
        runLength.finish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}

// binascii.hexlify: a table look-up per digit.
size_t BinasciiHexlify(const Bytes& in, Bytes& out) {
    static const char digits[] = "0123456789abcdef";
    size_t n = 0;
    for (unsigned char b : in) {
        out[n++] = digits[b >> 4];
        out[n++] = digits[b & 15];
    }
    return n;
}

// Python's table of digit values: 0 to 15 for digits, 37 for every other byte.
struct DigitValues {
    unsigned char value[256];
};

constexpr DigitValues MakeDigitValues() {
    DigitValues table{};
    for (int c = 0; c < 256; ++c) {
        table.value[c] = c >= '0' && c <= '9'   ? static_cast<unsigned char>(c - '0')
                         : c >= 'a' && c <= 'f' ? static_cast<unsigned char>(c - 'a' + 10)
                         : c >= 'A' && c <= 'F' ? static_cast<unsigned char>(c - 'A' + 10)
                                                : 37;
    }
    return table;
}

constexpr DigitValues kDigitValue = MakeDigitValues();

// binascii.unhexlify: pairs of digits, nothing else.
size_t BinasciiUnhexlify(const Bytes& in, Bytes& out) {
    size_t n = 0;
    for (size_t i = 0; i + 1 < in.size(); i += 2) {
        const unsigned int top = kDigitValue.value[in[i]];
        const unsigned int bottom = kDigitValue.value[in[i + 1]];
        if (top >= 16 || bottom >= 16) {
            return n;
        }
        out[n++] = static_cast<unsigned char>((top << 4) | bottom);
    }
    return n;
}

bool IsAsciiSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// bytes.fromhex: white space skipped between pairs.
size_t BytesFromHex(const Bytes& in, Bytes& out) {
    size_t n = 0;
    const unsigned char* p = in.data();
    const unsigned char* const end = p + in.size();
    for (;;) {
        while (p < end && IsAsciiSpace(*p)) {
            ++p;
        }
        if (end - p < 2) {
            return n;
        }
        const unsigned int top = kDigitValue.value[p[0]];
        const unsigned int bottom = kDigitValue.value[p[1]];
        if (top >= 16 || bottom >= 16) {
            return n;
        }
        out[n++] = static_cast<unsigned char>((top << 4) | bottom);
        p += 2;
    }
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

void SetPngOptimum(FILT_PredictBase& filter) {
    filter.SetPredictor(15);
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

// zlib alone, with the same 16 KiB output windows.
void BenchZlibDeflate(benchmark::State& state) {
    const Bytes& input = SampleData();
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

void BenchZlibInflate(benchmark::State& state, const Bytes& input) {
    Bytes output(kDataSize + kWindow);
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
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}

void SetUnbrokenLines(FILT_ASCIIHexEncode& encoder) {
    encoder.SetLineLength(kDataSize);
}

} // namespace

int main(int argc, char** argv) {
    const Bytes& data = SampleData();
    const Bytes hexLines = Encoded<FILT_ASCIIHexEncode>();
    const Bytes hex = Encoded<FILT_ASCIIHexEncode>(SetUnbrokenLines);
    const Bytes a85 = Encoded<FILT_ASCII85Encode>();
    const Bytes runLength = Encoded<FILT_RunLengthEncode>();
    const Bytes flate = Encoded<FILT_FlateEncode>();
    const Bytes pngUp = Encoded<FILT_PredictEncode>(SetPngUp);

    benchmark::RegisterBenchmark("Flate/encode/filter", BenchFilter<FILT_FlateEncode>,
                                 std::cref(data), nullptr);
    benchmark::RegisterBenchmark("Flate/encode/zlib", BenchZlibDeflate);
    benchmark::RegisterBenchmark("Flate/decode/filter", BenchFilter<FILT_FlateDecode>,
                                 std::cref(flate), nullptr);
    benchmark::RegisterBenchmark("Flate/decode/zlib", BenchZlibInflate, std::cref(flate));

    benchmark::RegisterBenchmark("ASCIIHex/encode/filter", BenchFilter<FILT_ASCIIHexEncode>,
                                 std::cref(data), nullptr);
    benchmark::RegisterBenchmark("ASCIIHex/encode/hexlify", BenchLoop, std::cref(data),
                                 BinasciiHexlify);
    benchmark::RegisterBenchmark("ASCIIHex/decode/filter", BenchFilter<FILT_ASCIIHexDecode>,
                                 std::cref(hex), nullptr);
    benchmark::RegisterBenchmark("ASCIIHex/decode/unhexlify", BenchLoop, std::cref(hex),
                                 BinasciiUnhexlify);
    benchmark::RegisterBenchmark("ASCIIHex/decode lines/filter", BenchFilter<FILT_ASCIIHexDecode>,
                                 std::cref(hexLines), nullptr);
    benchmark::RegisterBenchmark("ASCIIHex/decode lines/fromhex", BenchLoop, std::cref(hexLines),
                                 BytesFromHex);

    benchmark::RegisterBenchmark("ASCII85/encode/filter", BenchFilter<FILT_ASCII85Encode>,
                                 std::cref(data), nullptr);
    benchmark::RegisterBenchmark("ASCII85/encode/loop", BenchLoop, std::cref(data),
                                 SimpleA85Encode);
    benchmark::RegisterBenchmark("ASCII85/decode/filter", BenchFilter<FILT_ASCII85Decode>,
                                 std::cref(a85), nullptr);
    benchmark::RegisterBenchmark("ASCII85/decode/loop", BenchLoop, std::cref(a85), SimpleA85Decode);

    benchmark::RegisterBenchmark("RunLength/encode/filter", BenchFilter<FILT_RunLengthEncode>, data,
                                 nullptr);
    benchmark::RegisterBenchmark("RunLength/encode/qpdf", BenchQpdfRunLength, std::cref(data),
                                 true);
    benchmark::RegisterBenchmark("RunLength/decode/filter", BenchFilter<FILT_RunLengthDecode>,
                                 runLength, nullptr);
    benchmark::RegisterBenchmark("RunLength/decode/qpdf", BenchQpdfRunLength, std::cref(runLength),
                                 false);

    benchmark::RegisterBenchmark("PNG Up/encode/filter", BenchFilter<FILT_PredictEncode>,
                                 std::cref(data), SetPngUp);
    benchmark::RegisterBenchmark("PNG optimum/encode/filter", BenchFilter<FILT_PredictEncode>, data,
                                 SetPngOptimum);
    benchmark::RegisterBenchmark("PNG Up/decode/filter", BenchFilter<FILT_PredictDecode>,
                                 std::cref(pngUp), SetPngUp);
    benchmark::RegisterBenchmark("PNG Up/decode/loop", BenchLoop, std::cref(pngUp),
                                 SimplePngUpDecode);

    // The limit: copying the plain bytes once.
    benchmark::RegisterBenchmark("memcpy", BenchMemcpy, std::cref(data));

    benchmark::Initialize(&argc, argv);
    FILT_BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({
        {"Flate/encode/filter", "Flate/encode/zlib"},
        {"Flate/decode/filter", "Flate/decode/zlib"},
        {"ASCIIHex/encode/filter", "ASCIIHex/encode/hexlify"},
        {"ASCIIHex/decode/filter", "ASCIIHex/decode/unhexlify"},
        {"ASCIIHex/decode lines/filter", "ASCIIHex/decode lines/fromhex"},
        {"ASCII85/encode/filter", "ASCII85/encode/loop"},
        {"ASCII85/decode/filter", "ASCII85/decode/loop"},
        {"RunLength/encode/filter", "RunLength/encode/qpdf"},
        {"RunLength/decode/filter", "RunLength/decode/qpdf"},
        {"PNG Up/decode/filter", "PNG Up/decode/loop"},
        {"Flate/decode/filter", "memcpy"},
        {"ASCIIHex/encode/filter", "memcpy"},
        {"ASCIIHex/decode/filter", "memcpy"},
        {"ASCIIHex/decode lines/filter", "memcpy"},
        {"ASCII85/encode/filter", "memcpy"},
        {"ASCII85/decode/filter", "memcpy"},
        {"RunLength/encode/filter", "memcpy"},
        {"RunLength/decode/filter", "memcpy"},
        {"PNG Up/encode/filter", "memcpy"},
        {"PNG optimum/encode/filter", "memcpy"},
        {"PNG Up/decode/filter", "memcpy"},
    });
    benchmark::Shutdown();
    return 0;
}
