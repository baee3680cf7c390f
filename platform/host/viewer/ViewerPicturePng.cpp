#include "ViewerPicturePng.h"

#include "HostErrors.h"
#include "ReplacingFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace standin {
namespace {

// Where libpng's writes go, and why the first that failed did.
struct PngSink {
    FILE* stream;
    int writeError = 0;     // errno of a failed write
    std::string pngMessage; // libpng's own reason otherwise
};

void WriteToSink(png_structp png, png_bytep data, size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    errno = 0;
    if (std::fwrite(data, 1, size, sink->stream) != size) {
        sink->writeError = errno != 0 ? errno : EIO;
        png_error(png, "the write failed");
    }
}

// The stream is flushed when the file is committed.
void FlushNothing(png_structp) {}

// libpng's errors end in the jump back to WriteRows; its warnings are of no use here.
void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    if (sink->pngMessage.empty()) {
        sink->pngMessage = message;
    }
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// False when libpng gave up; the sink tells why. No object with a destructor lives in the frames
// that libpng's jump leaves.
bool WriteRows(PngSink* sink, uint32_t width, const std::vector<const uint8_t*>& rows) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning);
    if (!png) {
        sink->writeError = ENOMEM;
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (!info && sink->writeError == 0 && sink->pngMessage.empty()) {
            sink->writeError = ENOMEM;
        }
        return false;
    }
    png_set_write_fn(png, sink, WriteToSink, FlushNothing);
    png_set_IHDR(png, info, width, static_cast<png_uint_32>(rows.size()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (const uint8_t* row : rows) {
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void WritePicturePng(const std::string& path, uint32_t width,
                     const std::vector<const uint8_t*>& rows) {
    ReplacingFile file(path);
    PngSink sink{file.Stream(), 0, {}};
    if (!WriteRows(&sink, width, rows)) {
        const std::string reason =
            sink.writeError != 0 ? std::strerror(sink.writeError) : sink.pngMessage;
        throw HostError(kHostErrorCannotWriteFile, "cannot write " + path + ": " + reason);
    }
    file.Commit();
}

} // namespace standin
