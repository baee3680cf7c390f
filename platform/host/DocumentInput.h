// The input a document is read from. A file up to a size is read whole when it is opened, so that
// libqpdf parses it from memory instead of seeking the file for every object, and the open
// document no longer depends on the file (it may be replaced, truncated or removed). A larger
// file is read through libqpdf's file reader as it is needed, so that it does not take its size
// in memory; such a document can tell whether its file has changed since the open.
#pragma once

#include <qpdf/InputSource.hh>

#include <cstddef>
#include <memory>
#include <string>

namespace standin {

// The largest file read whole.
constexpr size_t kLargestWholeRead = size_t{256} << 20;

class DocumentInput {
public:
    // Throws HostError (the cannot-open-file error, with the system's reason) when the file
    // cannot be opened or read, is not a regular file, or changed size while it was read.
    static DocumentInput Open(const std::string& path, size_t largestWholeRead = kLargestWholeRead);

    const std::shared_ptr<InputSource>& Source() const { return m_source; }
    bool ReadWhole() const { return !m_file; }
    // Empty while the bytes that the document reads are those of the open; else how the file
    // changed. A file read whole never changes.
    std::string ChangeSinceOpen() const;
    // Up to the count of bytes from the offset, fewer at the end of the input.
    std::string BytesAt(long long offset, size_t count) const;

private:
    class File;

    std::shared_ptr<InputSource> m_source;
    std::shared_ptr<const File> m_file; // the file read as needed, null when read whole
};

} // namespace standin
