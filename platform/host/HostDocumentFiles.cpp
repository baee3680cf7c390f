/*
 * Hands out one ASFileRec per document id and new path names for those files. It keeps every path
 * name made and every path name released in two sets; OutstandingPaths counts those made and not
 * released. File records are never removed here, so PathOf checks that the document found for a
 * record still carries the record's id.
 */
#include "HostDocumentFiles.h"

#include "HostErrors.h"
#include "StandinHost.h"

#include <filesystem>

namespace standin {

ASFileRec* HostDocumentFiles::FileOf(PDDoc* document) {
    const uint32_t id = Host::Current().Documents().Of(document).Id();
    std::unique_ptr<ASFileRec>& file = m_files[id];
    if (!file) {
        file = std::make_unique<ASFileRec>(ASFileRec{document, id});
    }
    return file.get();
}

ASPathNameRec* HostDocumentFiles::PathOf(ASFileRec* file) {
    // The pointer must be the very record stored under its id; another record that merely carries
    // a known id is refused.
    const bool known =
        file && m_files.count(file->documentId) != 0 && m_files.at(file->documentId).get() == file;
    if (!known) {
        Host::Current().NoteProtocolFault("not a file the host handed out");
        throw HostError(kHostErrorBadArgument, "not a file the host handed out");
    }
    Host& host = Host::Current();
    HostDocument& open = host.Documents().Of(file->document);
    // A different document found at the same PDDoc address has a different id, so the stale record
    // is refused.
    if (open.Id() != file->documentId) {
        throw HostError(kHostErrorBadObject, "the file's document is closed");
    }
    ASPathNameRec* path =
        host.Resources().NewPath(std::filesystem::absolute(open.Pdf().getFilename()).string());
    m_made.insert(path);
    return path;
}

int HostDocumentFiles::OutstandingPaths() const {
    int outstanding = 0;
    for (const ASPathNameRec* path : m_made) {
        outstanding += m_released.count(path) == 0 ? 1 : 0;
    }
    return outstanding;
}

void HostDocumentFiles::ReleasePath(ASFileSysRec* fileSystem, ASPathNameRec* path) {
    Host& host = Host::Current();
    if (fileSystem) {
        host.Resources().CheckFileSystem(fileSystem);
    }
    // Checks the path name with the resource table before it is counted as released.
    host.Resources().PathText(path);
    // A false second field means the path was in the set already, so this is a second release.
    if (!m_released.insert(path).second) {
        host.NoteProtocolFault("a path name released twice");
        throw HostError(kHostErrorBadArgument, "the path name was released already");
    }
}

} // namespace standin
