// DCT (JPEG) decoding of a 2000 x 1500 RGB image beside libjpeg-turbo called directly with the
// same settings (no fancy upsampling), both from memory into memory. The ratio (ours / libjpeg,
// by decoded bytes per second) is printed last.
#include "FILT_BenchRatios.h"
#include "FILT_DCTDecode.h"
#include "FILT_DCTEncode.h"
#include "FILT_FilterBuffer.h"

#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
constexpr size_t kImageBytes = size_t(kWidth) * kHeight * 3;
constexpr unsigned int kWindow = 65536;

Bytes PhotoLikeImage() {
    Bytes samples;
    samples.reserve(kImageBytes);
    uint32_t state = 99;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1103515245 + 12345;
            const int noise = static_cast<int>((state >> 16) % 9) - 4;
            samples.push_back(static_cast<unsigned char>((x / 8 + y / 11 + noise) & 0xFF));
            samples.push_back(static_cast<unsigned char>((x * y / 977 + noise) & 0xFF));
            samples.push_back(static_cast<unsigned char>(((x ^ y) / 5 + noise) & 0xFF));
        }
    }
    return samples;
}

// Runs a filter over all of input, handing it output windows of kWindow bytes.
size_t RunFilter(FILT_Filter& filter, const Bytes& input, Bytes& output) {
    FILT_FilterBuffer in(const_cast<unsigned char*>(input.data()),
                         static_cast<unsigned int>(input.size()),
                         FILT_FilterBuffer::BUFFER_BORROWED);
    in.Produce(static_cast<unsigned int>(input.size()));
    in.SetEOD(true);
    FILT_FilterBuffer out(0u);
    size_t written = 0;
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

Bytes EncodeJpeg(const Bytes& samples) {
    FILT_DCTEncode encoder;
    encoder.SetColors(3);
    encoder.SetColumns(kWidth);
    encoder.SetRows(kHeight);
    Bytes output(kImageBytes / 4);
    output.resize(RunFilter(encoder, samples, output));
    return output;
}

void OursDecode(benchmark::State& state, const Bytes& jpeg) {
    Bytes output(kImageBytes + kWindow);
    for (auto _ : state) {
        FILT_DCTDecode decoder;
        benchmark::DoNotOptimize(RunFilter(decoder, jpeg, output));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kImageBytes));
}

void LibjpegDecode(benchmark::State& state, const Bytes& jpeg) {
    Bytes output(kImageBytes);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&cinfo);
        const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = output.data() + cinfo.output_scanline * stride;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kImageBytes));
}

} // namespace

int main(int argc, char** argv) {
    const Bytes jpeg = EncodeJpeg(PhotoLikeImage());
    benchmark::RegisterBenchmark("DCT/decode/filter", OursDecode, std::cref(jpeg));
    benchmark::RegisterBenchmark("DCT/decode/libjpeg", LibjpegDecode, std::cref(jpeg));
    benchmark::Initialize(&argc, argv);
    FILT_BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nJPEG: %zu bytes for %d x %d RGB\n", jpeg.size(), kWidth, kHeight);
    reporter.PrintRatios({{"DCT/decode/filter", "DCT/decode/libjpeg"}});
    benchmark::Shutdown();
    return 0;
}
