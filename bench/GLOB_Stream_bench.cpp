// Streams of the object model beside their peers in the same run:
// - 16 MiB written then read decoded through a stream (Flate; Flate with PNG predictor 12) beside
//   zlib called directly and beside the same filter chain run without a stream;
// - 10,000 small Flate streams (1-4 KiB) made and read decoded, beside qpdf's library decoding
//   the same streams;
// - one 12,000-byte Flate stream whose stored bytes pass 4096 (so it goes through a temporary
//   file) made, finished and read decoded, and 200 such streams alive at once, beside zlib
//   compressing and uncompressing the same bytes, and beside zlib with a plain temporary file
//   (made, written, read back and removed with POSIX calls).
// The file-stream benchmarks are registered first: a process whose heap earlier benchmarks have
// left full of free blocks serves their allocations without asking the kernel, while a fresh one
// grows and trims its heap for each stream (and for zlib's state too), which costs far more on
// a busy machine. Run them alone (--benchmark_filter=FileStream) for figures that do not depend
// on what ran before.
#include "FILT_BenchRatios.h"
#include "FILT_FilterBuffer.h"
#include "GLOB_Doc.h"
#include "GLOB_Filter.h"
#include "GLOB_Impl.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamData.h"

#include <benchmark/benchmark.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kDataSize = 16 << 20;
constexpr unsigned int kChunk = 65536;
constexpr int kColumns = 1024;
constexpr int kSmallStreams = 10000;
constexpr size_t kFileStreamSize = 12000;
constexpr int kLiveStreams = 200;

// Image-like rows: smooth gradients with noise, so that the predictor has work to do.
const Bytes& SampleData() {
    static const Bytes data = [] {
        Bytes bytes(kDataSize);
        uint32_t state = 7;
        for (size_t i = 0; i < bytes.size(); ++i) {
            state = state * 1103515245 + 12345;
            const size_t x = i % kColumns;
            const size_t y = i / kColumns;
            bytes[i] = static_cast<unsigned char>(x / 4 + y / 8 + ((state >> 16) & 7));
        }
        return bytes;
    }();
    return data;
}

GLOB_Object FlateFilter() {
    return GLOB_ObjectFactory::Doc().Impl()->NewName(GLOB_Name("FlateDecode"), GLOB_Object::DIRECT);
}

GLOB_Object PredictorParms() {
    GLOB_Impl& doc = *GLOB_ObjectFactory::Doc().Impl();
    GLOB_Object dict = doc.NewDict(0, GLOB_Object::DIRECT);
    dict.Put(GLOB_Name("Predictor"), doc.NewInteger(12, GLOB_Object::DIRECT));
    dict.Put(GLOB_Name("Columns"), doc.NewInteger(kColumns, GLOB_Object::DIRECT));
    return dict;
}

// A stream with the data written encoded, finished.
GLOB_StreamData EncodedStream(const GLOB_Object& parms, const Bytes& data) {
    GLOB_StreamData stream(FlateFilter(), parms, GLOB_StreamWriteEncoded);
    for (size_t at = 0; at < data.size(); at += kChunk) {
        const unsigned int size =
            static_cast<unsigned int>(std::min<size_t>(kChunk, data.size() - at));
        FILT_FilterBuffer buffer(const_cast<unsigned char*>(data.data() + at), size,
                                 FILT_FilterBuffer::BUFFER_BORROWED);
        buffer.Produce(size);
        stream.Write(buffer);
    }
    stream.FinishWriting();
    return stream;
}

// Reads the stream decoded; the decoded size.
size_t ReadDecoded(GLOB_StreamData& stream) {
    GLOB_StreamReadState state = stream.Open(GLOB_StreamReadDecoded);
    size_t decoded = 0;
    for (;;) {
        FILT_FilterBuffer& buffer = stream.Read(state);
        if (buffer.IsAtEnd()) {
            break;
        }
        decoded += buffer.DataAvailable();
        buffer.Consume(buffer.DataAvailable());
    }
    stream.Close(state);
    return decoded;
}

// Writes data encoded through a stream, then reads it decoded; the decoded size.
size_t StreamRoundTrip(const GLOB_Object& parms, const Bytes& data) {
    GLOB_StreamData stream = EncodedStream(parms, data);
    return ReadDecoded(stream);
}

// Runs a filter over all of input, in 64 KiB output windows; the output.
Bytes RunChain(FILT_Filter& filter, const Bytes& input) {
    FILT_FilterBuffer in(const_cast<unsigned char*>(input.data()),
                         static_cast<unsigned int>(input.size()),
                         FILT_FilterBuffer::BUFFER_BORROWED);
    in.Produce(static_cast<unsigned int>(input.size()));
    in.SetEOD(true);
    Bytes output;
    FILT_FilterBuffer out(kChunk);
    while (!out.IsEOD()) {
        out.Empty();
        filter.ProcessBytes(in, out);
        output.insert(output.end(), out.GetPtr(), out.GetPtr() + out.DataAvailable());
    }
    return output;
}

size_t ChainRoundTrip(const GLOB_Object& parms, const Bytes& data) {
    std::unique_ptr<FILT_Filter> encode(
        GLOB_MakeFilterChain(FlateFilter(), parms, GLOB_FilterEncode));
    std::unique_ptr<FILT_Filter> decode(
        GLOB_MakeFilterChain(FlateFilter(), parms, GLOB_FilterDecode));
    return RunChain(*decode, RunChain(*encode, data)).size();
}

size_t ZlibRoundTrip(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), 1);
    uLongf back = static_cast<uLongf>(data.size());
    Bytes unpacked(back);
    uncompress(unpacked.data(), &back, packed.data(), size);
    return back;
}

void Finish(benchmark::State& state, size_t decoded) {
    if (decoded != kDataSize) {
        state.SkipWithError("wrong decoded size");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}

// Times one 16 MiB round trip per iteration.
template <class RoundTrip>
void MeasureRoundTrip(benchmark::State& state, RoundTrip roundTrip) {
    SampleData();
    size_t decoded = 0;
    for (auto _ : state) {
        decoded = roundTrip();
    }
    Finish(state, decoded);
}

void BM_StreamFlate(benchmark::State& state) {
    MeasureRoundTrip(state, [] { return StreamRoundTrip(GLOB_Object(), SampleData()); });
}

void BM_ChainFlate(benchmark::State& state) {
    MeasureRoundTrip(state, [] { return ChainRoundTrip(GLOB_Object(), SampleData()); });
}

void BM_StreamFlatePng12(benchmark::State& state) {
    MeasureRoundTrip(state, [] { return StreamRoundTrip(PredictorParms(), SampleData()); });
}

void BM_ChainFlatePng12(benchmark::State& state) {
    MeasureRoundTrip(state, [] { return ChainRoundTrip(PredictorParms(), SampleData()); });
}

void BM_Zlib(benchmark::State& state) {
    MeasureRoundTrip(state, [] { return ZlibRoundTrip(SampleData()); });
}

// 10,000 Flate streams of 1 to 4 KiB of decoded data, compressed by zlib.
struct SmallStream {
    Bytes raw;
    size_t decodedSize;
};

const std::vector<SmallStream>& SmallStreams() {
    static const std::vector<SmallStream> streams = [] {
        std::vector<SmallStream> all;
        const Bytes& data = SampleData();
        size_t at = 0;
        for (int i = 0; i < kSmallStreams; ++i) {
            const size_t size = 1024 + (size_t(i) * 2654435761u) % 3073;
            uLongf packed = compressBound(static_cast<uLong>(size));
            Bytes raw(packed);
            compress2(raw.data(), &packed, data.data() + at, static_cast<uLong>(size), 6);
            raw.resize(packed);
            all.push_back({raw, size});
            at = (at + size) % (data.size() - 4096);
        }
        return all;
    }();
    return streams;
}

void FinishSmall(benchmark::State& state, size_t decoded) {
    size_t expected = 0;
    for (const SmallStream& stream : SmallStreams()) {
        expected += stream.decodedSize;
    }
    if (decoded != expected) {
        state.SkipWithError("wrong decoded size");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(expected));
    state.counters["us_per_stream"] =
        benchmark::Counter(double(state.iterations()) * kSmallStreams,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SmallStreams(benchmark::State& state) {
    const GLOB_Object filter = FlateFilter();
    SmallStreams();
    size_t decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        for (const SmallStream& small : SmallStreams()) {
            GLOB_StreamData stream(filter, GLOB_Object(), GLOB_StreamWriteAsIs);
            FILT_FilterBuffer buffer(const_cast<unsigned char*>(small.raw.data()),
                                     static_cast<unsigned int>(small.raw.size()),
                                     FILT_FilterBuffer::BUFFER_BORROWED);
            buffer.Produce(static_cast<unsigned int>(small.raw.size()));
            stream.Write(buffer);
            stream.FinishWriting();
            GLOB_StreamReadState read = stream.Open(GLOB_StreamReadDecoded);
            for (;;) {
                FILT_FilterBuffer& out = stream.Read(read);
                if (out.IsAtEnd()) {
                    break;
                }
                decoded += out.DataAvailable();
                out.Consume(out.DataAvailable());
            }
            stream.Close(read);
        }
    }
    FinishSmall(state, decoded);
}

void BM_SmallStreamsQpdf(benchmark::State& state) {
    SmallStreams();
    size_t decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        QPDF pdf;
        pdf.emptyPDF();
        for (const SmallStream& small : SmallStreams()) {
            QPDFObjectHandle stream =
                QPDFObjectHandle::newStream(&pdf, std::string(small.raw.begin(), small.raw.end()));
            stream.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
            decoded += stream.getStreamData(qpdf_dl_generalized)->getSize();
        }
    }
    FinishSmall(state, decoded);
}

// 12,000 bytes that level 1 compresses to more than 4096: the stream keeps them in a file.
const Bytes& FileStreamData() {
    static const Bytes data = [] {
        Bytes bytes(kFileStreamSize);
        uint32_t state = 11;
        for (size_t i = 0; i < bytes.size(); ++i) {
            state = state * 1103515245 + 12345;
            bytes[i] = static_cast<unsigned char>((i % 64) + ((state >> 16) & 31));
        }
        return bytes;
    }();
    return data;
}

void FinishFileStreams(benchmark::State& state, size_t decoded, int streams) {
    if (decoded != kFileStreamSize * size_t(streams)) {
        state.SkipWithError("wrong decoded size");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(decoded));
    state.counters["us_per_stream"] =
        benchmark::Counter(double(state.iterations()) * streams,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FileStream(benchmark::State& state) {
    size_t decoded = 0;
    for (auto _ : state) {
        GLOB_StreamData stream = EncodedStream(GLOB_Object(), FileStreamData());
        if (stream.Length() <= 4096) {
            state.SkipWithError("the stream stays in memory");
            return;
        }
        decoded = ReadDecoded(stream);
    }
    FinishFileStreams(state, decoded, 1);
}

void BM_FileStreamZlib(benchmark::State& state) {
    size_t decoded = 0;
    for (auto _ : state) {
        decoded = ZlibRoundTrip(FileStreamData());
    }
    FinishFileStreams(state, decoded, 1);
}

// zlib with the compressed bytes kept in a temporary file of the same disk as the stand-in's
// temporary folder: made, written, read back and removed; the decoded size.
size_t ZlibTempFileRoundTrip(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), 1);
    char name[] = "/tmp/zlib-peer-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        return 0;
    }
    const bool moved = write(fd, packed.data(), size) == static_cast<ssize_t>(size) &&
                       pread(fd, packed.data(), size, 0) == static_cast<ssize_t>(size);
    close(fd);
    unlink(name);
    uLongf back = static_cast<uLongf>(data.size());
    Bytes unpacked(back);
    return moved && uncompress(unpacked.data(), &back, packed.data(), size) == Z_OK ? back : 0;
}

void BM_FileStreamZlibFile(benchmark::State& state) {
    size_t decoded = 0;
    for (auto _ : state) {
        decoded = ZlibTempFileRoundTrip(FileStreamData());
    }
    FinishFileStreams(state, decoded, 1);
}

// 200 such streams made and kept, then each read: 200 temporary files at once.
void BM_LiveFileStreams(benchmark::State& state) {
    size_t decoded = 0;
    for (auto _ : state) {
        std::vector<GLOB_StreamData> streams;
        streams.reserve(kLiveStreams);
        for (int i = 0; i < kLiveStreams; ++i) {
            streams.push_back(EncodedStream(GLOB_Object(), FileStreamData()));
        }
        decoded = 0;
        for (GLOB_StreamData& stream : streams) {
            decoded += ReadDecoded(stream);
        }
    }
    FinishFileStreams(state, decoded, kLiveStreams);
}

void BM_LiveFileStreamsZlib(benchmark::State& state) {
    size_t decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        for (int i = 0; i < kLiveStreams; ++i) {
            decoded += ZlibRoundTrip(FileStreamData());
        }
    }
    FinishFileStreams(state, decoded, kLiveStreams);
}

// Wall-clock time: waits for the disk or the clock count.
BENCHMARK(BM_FileStream)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FileStreamZlib)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FileStreamZlibFile)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LiveFileStreams)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveFileStreamsZlib)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamFlate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFlate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamFlatePng12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFlatePng12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallStreams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallStreamsQpdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FILT_BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({{"BM_StreamFlate", "BM_ChainFlate"},
                          {"BM_StreamFlate", "BM_Zlib"},
                          {"BM_StreamFlatePng12", "BM_ChainFlatePng12"},
                          {"BM_StreamFlatePng12", "BM_Zlib"},
                          {"BM_SmallStreams", "BM_SmallStreamsQpdf"},
                          {"BM_FileStream/real_time", "BM_FileStreamZlib/real_time"},
                          {"BM_FileStream/real_time", "BM_FileStreamZlibFile/real_time"},
                          {"BM_LiveFileStreams/real_time", "BM_LiveFileStreamsZlib/real_time"}});
    benchmark::Shutdown();
    return 0;
}
