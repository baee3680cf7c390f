// Drives filters the way the object model does, and runs the independent tools of this machine
// (Python's base64, qpdf) for cross-checks.
#pragma once

#include "GLIB_LogMessage.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class FILT_Filter;
class FILT_FilterBuffer;

using Bytes = std::vector<unsigned char>;

Bytes ToBytes(const std::string& text);
std::string ToString(const Bytes& bytes);

// Writes the bytes at the buffer's write position; the caller has made sure of the room.
void Put(FILT_FilterBuffer& buffer, const Bytes& bytes);
void Put(FILT_FilterBuffer& buffer, const std::string& text);

// Feeds input in buffers of inSize bytes (end of data with the last one) and gives the filter
// output buffers of outSize bytes (at least its MinOutputBufferSize), emptied after every call,
// until it sets end of data. Throws std::runtime_error when the filter stops making progress.
Bytes RunFilter(FILT_Filter& filter, const Bytes& input, size_t inSize = 16384,
                size_t outSize = 16384);

// The text of the GLIB_Exception that RunFilter throws, with its code; "no exception" when none.
struct FilterError {
    unsigned long code;
    std::string message;
};
FilterError RunFilterExpectingError(FILT_Filter& filter, const Bytes& input, size_t inSize = 16384,
                                    size_t outSize = 16384);

// Input and output buffer sizes that the size-independence tables use.
struct BufferSizePair {
    size_t in;
    size_t out;
};
const std::vector<BufferSizePair>& BufferSizes();
std::ostream& operator<<(std::ostream& stream, const BufferSizePair& sizes);

// Collects the log entries made while it lives, in place of the installed handler.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(GLIB_SEVERITY severity) const;
    // The entries' texts, one a line.
    std::string Texts() const;

private:
    GLIB_LogHandlerPtr m_previous;
};

// Deterministic inputs: every byte value, runs, pseudo-random and text-like data.
Bytes EveryByteValue();
Bytes PseudoRandom(size_t size, unsigned int seed);
Bytes Runs(size_t size);
Bytes TextLike(size_t size);

// A folder under the system's temporary folder, removed by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(const std::string& name) const;

private:
    std::string m_path;
};

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

// Runs a command; its standard output. Throws std::runtime_error when the exit status is not
// one of okStatuses.
Bytes RunCommand(const std::string& command, const std::vector<int>& okStatuses = {0});

// Runs a Python 3 program with the input bytes in the file named by sys.argv[1]; the bytes it
// writes to standard output.
Bytes RunPython(const TempFolder& folder, const std::string& program, const Bytes& input);

// Runs a Python 3 expression of `x` (bytes) over each input in one process; the bytes it gives
// for each. The expression may use base64, binascii and zlib.
std::vector<Bytes> RunPythonOverEach(const TempFolder& folder, const std::string& expression,
                                     const std::vector<Bytes>& inputs);

// Writes a one-page PDF whose object 4 is a stream with the given raw data and extra dictionary
// entries (such as "/Filter /RunLengthDecode"); pageEntries go into the page dictionary.
void WritePdfWithStream(const std::string& path, const std::string& dictionaryEntries,
                        const Bytes& rawData, const std::string& pageEntries = "");

// Writes a one-page PDF that draws object 4, an image XObject with the given raw data and extra
// dictionary entries (size, colour space, filter).
void WritePdfWithImage(const std::string& path, const std::string& dictionaryEntries,
                       const Bytes& rawData);
// The same with several images, objects 4, 5, ..., drawn in that order: (entries, raw data) each.
void WritePdfWithImages(const std::string& path,
                        const std::vector<std::pair<std::string, Bytes>>& images);

// qpdf's decoded data of object 4.
Bytes QpdfFilteredStream(const std::string& pdfPath);
