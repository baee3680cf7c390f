/*
 * Shared helpers for the filter tests. LogCapture swaps the GLIB log handler for one that appends
 * to a static list. RunFilter drives a filter through FILT_DriveFilter and throws if it stops
 * progressing. Generators make sample data from fixed seeds, so every run sees the same bytes.
 * Further helpers make temporary folders, run shell commands and Python, write minimal one-page
 * PDFs and read a stream back through qpdf.
 */
#include "FILT_TestHarness.h"

#include "FILT_Filter.h"
#include "FILT_FilterBuffer.h"
#include "FILT_FilterDriver.h"
#include "GLIB_Exception.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace {

struct LogEntry {
    GLIB_SEVERITY severity;
    std::wstring text;
};

// The list is a function-local static shared by every LogCapture; each constructor clears it, so a
// second capture also erases what an earlier one holds.
std::vector<LogEntry>& CapturedEntries() {
    static std::vector<LogEntry> entries;
    return entries;
}

void CaptureEntry(GLIB_SEVERITY severity, const wchar_t* text, const char*, int) {
    CapturedEntries().push_back({severity, text});
}

} // namespace

// The previous handler is kept so that the destructor can restore it; capture is active only while
// this object lives.
LogCapture::LogCapture() : m_previous(GLIB_LogMessage::SetHandler(&CaptureEntry)) {
    CapturedEntries().clear();
}

LogCapture::~LogCapture() {
    GLIB_LogMessage::SetHandler(m_previous);
}

int LogCapture::Count(GLIB_SEVERITY severity) const {
    return static_cast<int>(
        std::count_if(CapturedEntries().begin(), CapturedEntries().end(),
                      [severity](const LogEntry& entry) { return entry.severity == severity; }));
}

// Each entry becomes one line; wide characters of 128 and above become '?'.
std::string LogCapture::Texts() const {
    std::string texts;
    for (const LogEntry& entry : CapturedEntries()) {
        for (wchar_t c : entry.text) {
            texts += c < 128 ? static_cast<char>(c) : '?';
        }
        texts += '\n';
    }
    return texts;
}

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string ToString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The buffer must already have room for bytes.size(). The memcpy is skipped for empty input, but
// Produce still runs with 0.
void Put(FILT_FilterBuffer& buffer, const Bytes& bytes) {
    if (!bytes.empty()) {
        std::memcpy(buffer.PutPtr(), bytes.data(), bytes.size());
    }
    buffer.Produce(static_cast<unsigned int>(bytes.size()));
}

void Put(FILT_FilterBuffer& buffer, const std::string& text) {
    Put(buffer, ToBytes(text));
}

// outSize is raised to the filter's own minimum. The lambda is the driver's no-progress callback
// and throws a runtime_error naming the filter.
Bytes RunFilter(FILT_Filter& filter, const Bytes& input, size_t inSize, size_t outSize) {
    outSize = std::max<size_t>(outSize, filter.MinOutputBufferSize());
    return FILT_DriveFilter(filter, input.data(), input.size(), inSize, outSize, [&filter] {
        throw std::runtime_error(std::string(filter.Name()) + " makes no progress");
    });
}

// Only GLIB_Exception is caught, so a no-progress runtime_error still propagates. A run that does
// not throw returns code 0 so that code checks fail.
FilterError RunFilterExpectingError(FILT_Filter& filter, const Bytes& input, size_t inSize,
                                    size_t outSize) {
    try {
        RunFilter(filter, input, inSize, outSize);
    } catch (const GLIB_Exception& error) {
        return FilterError{error.code(), error.NMessage()};
    }
    return FilterError{0, "no exception"};
}

// The pairs mix extremes of 1 and 16384 on either side, small unequal sizes, and 131 against 1000
// both ways.
const std::vector<BufferSizePair>& BufferSizes() {
    static const std::vector<BufferSizePair> sizes = {
        {1, 1},     {2, 3},     {3, 2},      {7, 64},     {64, 7},
        {16384, 1}, {1, 16384}, {131, 1000}, {1000, 131}, {16384, 16384}};
    return sizes;
}

std::ostream& operator<<(std::ostream& stream, const BufferSizePair& sizes) {
    return stream << "buffer sizes in " << sizes.in << ", out " << sizes.out;
}

Bytes EveryByteValue() {
    Bytes bytes(256);
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<unsigned char>(i);
    }
    return bytes;
}

// This is a xorshift generator with shifts 13, 17 and 5; seed 0 starts at state 1. Each byte takes
// bits 11 to 18 of the state.
Bytes PseudoRandom(size_t size, unsigned int seed) {
    Bytes bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state >> 11);
    }
    return bytes;
}

Bytes Runs(size_t size) {
    Bytes bytes;
    unsigned int length = 1;
    unsigned char value = 0;
    while (bytes.size() < size) {
        bytes.insert(bytes.end(), std::min<size_t>(length, size - bytes.size()), value);
        // Run lengths go 1, 8, 15, and so on, dropping back after passing 300; values go 0, 17,
        // then 17 * 31 + 17 = 544 mod 256 = 32. The last run is cut to fit size.
        length = length % 300 + 7;
        value = static_cast<unsigned char>(value * 31 + 17);
    }
    return bytes;
}

// Words are picked by seeded noise bytes mod 6, and the result is trimmed to exactly size, so the
// last word may be cut. Size 0 never enters the loop.
Bytes TextLike(size_t size) {
    static const char* const words[] = {"page ", "box ", "trim ", "0 0 612 792 ", "BT ", "ET\n"};
    Bytes bytes;
    Bytes noise = PseudoRandom(size, 9);
    for (size_t i = 0; bytes.size() < size; ++i) {
        const char* word = words[noise[i % size] % 6];
        bytes.insert(bytes.end(), word, word + std::strlen(word));
    }
    bytes.resize(size);
    return bytes;
}

TempFolder::TempFolder() {
    // mkdtemp replaces XXXXXX in the string in place, so pattern holds the created folder's path
    // afterward.
    std::string pattern = (std::filesystem::temp_directory_path() / "filt_test_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error code makes the recursive removal report failure silently instead of throwing from
    // the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::Path(const std::string& name) const {
    return m_path + "/" + name;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // This throws if the file could not be opened or the write failed.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Only the command's standard output is collected. An exit status not in okStatuses throws, and a
// command that did not exit normally reports -1.
Bytes RunCommand(const std::string& command, const std::vector<int>& okStatuses) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    Bytes output;
    unsigned char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.insert(output.end(), chunk, chunk + n);
    }
    const int status = pclose(pipe);
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::find(okStatuses.begin(), okStatuses.end(), exitCode) == okStatuses.end()) {
        throw std::runtime_error(command + " failed with status " + std::to_string(exitCode));
    }
    return output;
}

// The input and program go to fixed names in the folder, so each call overwrites the previous
// call's files.
Bytes RunPython(const TempFolder& folder, const std::string& program, const Bytes& input) {
    const std::string inputPath = folder.Path("python-input.bin");
    const std::string programPath = folder.Path("program.py");
    WriteFile(inputPath, input);
    WriteFile(programPath, ToBytes(program));
    return RunCommand("/usr/bin/python3 '" + programPath + "' '" + inputPath + "'");
}

// Each input is framed as a 4-byte big-endian length followed by its bytes; for example, 300 bytes
// give 00 00 01 2C. One Python run evaluates expression on each x and writes each y framed the
// same way, and the loop below splits the frames back out.
std::vector<Bytes> RunPythonOverEach(const TempFolder& folder, const std::string& expression,
                                     const std::vector<Bytes>& inputs) {
    Bytes packed;
    for (const Bytes& input : inputs) {
        const uint32_t size = static_cast<uint32_t>(input.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            packed.push_back(static_cast<unsigned char>(size >> shift));
        }
        packed.insert(packed.end(), input.begin(), input.end());
    }
    const std::string program = "import base64, binascii, struct, sys, zlib\n"
                                "data = open(sys.argv[1], 'rb').read()\n"
                                "out = sys.stdout.buffer\n"
                                "i = 0\n"
                                "while i < len(data):\n"
                                "    n = struct.unpack('>I', data[i:i + 4])[0]\n"
                                "    x = data[i + 4:i + 4 + n]\n"
                                "    i += 4 + n\n"
                                "    y = " +
                                expression +
                                "\n"
                                "    out.write(struct.pack('>I', len(y)) + y)\n";
    const Bytes result = RunPython(folder, program, packed);
    std::vector<Bytes> outputs;
    for (size_t i = 0; i + 4 <= result.size();) {
        const uint32_t size = (uint32_t(result[i]) << 24) | (uint32_t(result[i + 1]) << 16) |
                              (uint32_t(result[i + 2]) << 8) | result[i + 3];
        outputs.emplace_back(result.begin() + i + 4, result.begin() + i + 4 + size);
        i += 4 + size;
    }
    return outputs;
}

namespace {

// A one-page PDF: catalog, pages, the page (with pageEntries), then the given objects from 4 on.
void WriteOnePagePdf(const std::string& path, const std::string& pageEntries,
                     const std::vector<std::string>& objects) {
    std::string pdf = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    // The number is the count after the push, so objects are numbered from 1 in the order added:
    // catalog 1, pages 2, page 3, extra objects from 4.
    auto addObject = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    addObject("<< /Type /Catalog /Pages 2 0 R >>");
    addObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    addObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + pageEntries + " >>");
    for (const std::string& object : objects) {
        addObject(object);
    }
    const size_t xref = pdf.size();
    // Entry 0 is the free head with generation 65535; every entry is exactly 20 bytes, 10 offset
    // digits plus " 00000 n \n".
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    // /Size counts the free entry too, so it is the object count plus one.
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    WriteFile(path, ToBytes(pdf));
}

// /Length counts only the raw data; the newline before endstream is outside it. The bytes are
// inserted unchanged.
std::string StreamObject(const std::string& dictionaryEntries, const Bytes& rawData) {
    return "<< /Length " + std::to_string(rawData.size()) + " " + dictionaryEntries +
           " >>\nstream\n" + ToString(rawData) + "\nendstream";
}

} // namespace

void WritePdfWithStream(const std::string& path, const std::string& dictionaryEntries,
                        const Bytes& rawData, const std::string& pageEntries) {
    WriteOnePagePdf(path, pageEntries, {StreamObject(dictionaryEntries, rawData)});
}

void WritePdfWithImage(const std::string& path, const std::string& dictionaryEntries,
                       const Bytes& rawData) {
    WritePdfWithImages(path, {{dictionaryEntries, rawData}});
}

// Image i becomes object 4 + i named /Im i, and the content stream that draws each at 100 by 100
// from the origin comes last; two images give objects 4, 5 and contents 6.
void WritePdfWithImages(const std::string& path,
                        const std::vector<std::pair<std::string, Bytes>>& images) {
    std::vector<std::string> objects;
    std::string xObjects;
    std::string contents;
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string name = "/Im" + std::to_string(i);
        objects.push_back(
            StreamObject("/Type /XObject /Subtype /Image " + images[i].first, images[i].second));
        xObjects += name + " " + std::to_string(4 + i) + " 0 R ";
        contents += "q 100 0 0 100 0 0 cm " + name + " Do Q\n";
    }
    objects.push_back(StreamObject("", ToBytes(contents)));
    WriteOnePagePdf(path,
                    "/Resources << /XObject << " + xObjects + ">> >> /Contents " +
                        std::to_string(4 + images.size()) + " 0 R",
                    objects);
}

// Object 4 is the first object after the page: the stream from WritePdfWithStream, or the first
// image.
Bytes QpdfFilteredStream(const std::string& pdfPath) {
    return RunCommand("qpdf --show-object=4 --filtered-stream-data '" + pdfPath + "'");
}
