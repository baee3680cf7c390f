// The files of the open documents as the host hands them out (a document's file, the path name
// of a file) and the release of path names. A path name is released once; releasing it again, or
// releasing one the host did not make, is a protocol fault of the plug-in.
#pragma once

#include "HostTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

struct ASFileRec {
    PDDoc* document;
    uint32_t documentId;
};

namespace standin {

class HostDocumentFiles {
public:
    HostDocumentFiles() = default;
    HostDocumentFiles(const HostDocumentFiles&) = delete;
    HostDocumentFiles& operator=(const HostDocumentFiles&) = delete;

    // The file of an open document, the same record each time.
    ASFileRec* FileOf(PDDoc* document);
    // A new path name of the file's absolute path; the file's document must still be open.
    ASPathNameRec* PathOf(ASFileRec* file);
    void ReleasePath(ASFileSysRec* fileSystem, ASPathNameRec* path);
    // Path names of files handed out and not released.
    int OutstandingPaths() const;

private:
    std::map<uint32_t, std::unique_ptr<ASFileRec>> m_files;
    std::set<const ASPathNameRec*> m_made;
    std::set<const ASPathNameRec*> m_released;
};

} // namespace standin
