// Fuzz target: encodes arbitrary rows with parameters taken from the first bytes and checks that
// our decoder gives the rows back (bits past Columns aside).
#include "FILT_CCITTFaxDecode.h"
#include "FILT_CCITTFaxEncode.h"
#include "FILT_FuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILT_FuzzInput input{data, size};
    const int k = static_cast<int>(input.TakeByte() % 6) - 1;
    const uint8_t flags = input.TakeByte();
    const int columns = 1 + ((input.TakeByte() << 8 | input.TakeByte()) % 2000);
    const size_t inSize = input.TakeByte() + 1;
    const size_t outSize = input.TakeByte() + 7;
    const size_t rowBytes = (static_cast<size_t>(columns) + 7) / 8;
    const int rows = static_cast<int>(input.size / rowBytes);
    if (rows < 1) {
        return 0;
    }
    const bool endOfLine = flags & 1;
    const bool byteAlign = flags & 2;
    const bool endOfBlock = flags & 4;
    const bool blackIs1 = flags & 8;
    const size_t imageSize = rowBytes * static_cast<size_t>(rows);

    FILT_CCITTFaxEncode encoder;
    encoder.Reset(k, endOfLine, byteAlign, endOfBlock, blackIs1, rows, columns);
    bool ok = false;
    const std::vector<uint8_t> encoded =
        FILT_FuzzRun(encoder, input.data, imageSize, inSize, outSize, &ok);
    if (!ok) {
        std::abort(); // every parameter set here is one the encoder takes
    }
    FILT_CCITTFaxDecode decoder;
    decoder.Reset(k, endOfLine, byteAlign, endOfBlock, blackIs1, rows, columns, true, false, 0, 0,
                  true);
    std::vector<uint8_t> decoded =
        FILT_FuzzRun(decoder, encoded.data(), encoded.size(), outSize, inSize, &ok);
    if (!ok || decoded.size() != imageSize) {
        std::abort();
    }
    // The decoder fills the bits past Columns with the colour of the last run.
    const int spare = static_cast<int>(rowBytes * 8) - columns;
    const uint8_t keep = static_cast<uint8_t>(0xFF << spare);
    for (size_t row = 0; row < static_cast<size_t>(rows); ++row) {
        for (size_t i = 0; i < rowBytes; ++i) {
            const uint8_t mask = i + 1 == rowBytes ? keep : 0xFF;
            if (((decoded[row * rowBytes + i] ^ input.data[row * rowBytes + i]) & mask) != 0) {
                std::abort();
            }
        }
    }
    return 0;
}
