// The input a document is read from. A file up to a size is read whole when it is opened, so that
// libqpdf parses it from memory instead of seeking the file for every object, and the open
// document no longer depends on the file (it may be replaced, truncated or removed). A larger
// file is read through libqpdf's file reader as it is needed, so that it does not take its size
// in memory.
#pragma once

#include <qpdf/InputSource.hh>

#include <cstddef>
#include <memory>
#include <string>

namespace standin {

// The largest file read whole.
constexpr size_t kLargestWholeRead = size_t{256} << 20;

// Throws HostError (the cannot-open-file error, with the system's reason) when the file cannot
// be opened or read, is not a regular file, or changed size while it was read.
std::shared_ptr<InputSource> OpenDocumentInput(const std::string& path,
                                               size_t largestWholeRead = kLargestWholeRead);

} // namespace standin
