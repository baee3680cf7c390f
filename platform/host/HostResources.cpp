/*
 * Keeps the host's bookkeeping for the plug-in: its one extension record, callback reference
 * counts, registered error strings, configuration values, path names and memory blocks. Pointers
 * handed back by the plug-in are checked against what this object holds, so an extension, file
 * system, path or block it did not create is refused with HostError.
 */
#include "HostResources.h"

#include "HostErrors.h"

#include <cstring>

namespace standin {

HostResources::HostResources() : m_nextError(kFirstRegisteredError) {
    m_extension.fileName = "Geometry";
    // Configuration values are stored as pointers; CanEdit holds the non-null value 1.
    m_configuration["CanEdit"] = reinterpret_cast<void*>(1);
}

HostResources::~HostResources() = default;

void HostResources::CheckExtension(const ASExtension* extension) const {
    // Only the address of this object's own extension is accepted.
    if (extension != &m_extension) {
        throw HostError(kHostErrorBadArgument, "unknown extension");
    }
}

ASCallback HostResources::CreateCallback(const ASExtension* extension, void* procedure) {
    CheckExtension(extension);
    if (!procedure) {
        throw HostError(kHostErrorBadArgument, "callback of no procedure");
    }
    // Counted per procedure, and the procedure itself serves as the callback: creating the same
    // one twice needs two destroys.
    ++m_callbacks[procedure];
    return procedure;
}

bool HostResources::DestroyCallback(ASCallback callback) {
    auto found = m_callbacks.find(callback);
    // Entries stay at zero instead of being erased, so IsDestroyedCallback can tell a destroyed
    // callback from one never created, and a further destroy returns false.
    if (found == m_callbacks.end() || found->second == 0) {
        return false;
    }
    --found->second;
    return true;
}

int HostResources::LiveCallbacks() const {
    int live = 0;
    for (const auto& callback : m_callbacks) {
        live += callback.second;
    }
    return live;
}

bool HostResources::IsDestroyedCallback(const void* procedure) const {
    auto found = m_callbacks.find(procedure);
    return found != m_callbacks.end() && found->second == 0;
}

int32_t HostResources::RegisterErrorString(int8_t severity, const std::string& text) {
    // Numbers are handed out consecutively from kFirstRegisteredError, one per call, even for
    // repeated text.
    const int32_t error = m_nextError++;
    m_errors[error] = RegisteredError{severity, text};
    return error;
}

std::string HostResources::ErrorText(int32_t error) const {
    auto found = m_errors.find(error);
    if (found != m_errors.end()) {
        return found->second.text;
    }
    // Registered strings take precedence, then the built-in table, then a fixed text.
    if (const char* text = BuiltInErrorText(error)) {
        return text;
    }
    return "Unknown error";
}

int HostResources::ErrorSeverity(int32_t error) const {
    auto found = m_errors.find(error);
    // Built-in errors are not in this map and so also give -1.
    return found == m_errors.end() ? -1 : found->second.severity;
}

void* HostResources::Configuration(const std::string& key) const {
    auto found = m_configuration.find(key);
    return found == m_configuration.end() ? nullptr : found->second;
}

void HostResources::CheckFileSystem(const ASFileSysRec* fileSystem) const {
    if (fileSystem != &m_fileSystem) {
        throw HostError(kHostErrorBadArgument, "unknown file system");
    }
}

ASPathNameRec* HostResources::NewPath(const std::string& path, const std::string& diPath) {
    // Held through unique_ptr, so each handed-out address stays valid as the vector grows.
    m_paths.push_back(std::make_unique<ASPathNameRec>(ASPathNameRec{path, diPath}));
    return m_paths.back().get();
}

const std::string& HostResources::PathText(const ASPathNameRec* path) const {
    // A linear search by address; an unknown pointer throws before any of its fields is read.
    for (const auto& known : m_paths) {
        if (known.get() == path) {
            return known->path;
        }
    }
    throw HostError(kHostErrorBadArgument, "unknown path name");
}

const std::string& HostResources::DIPathText(const ASPathNameRec* path) const {
    // Called first so that an unknown path throws before diPath is read.
    const std::string& text = PathText(path);
    return path->diPath.empty() ? text : path->diPath;
}

char* HostResources::CopyToHostMemory(const std::string& text) {
    auto block = std::make_unique<char[]>(text.size() + 1);
    // Copies the terminating zero as well.
    std::memcpy(block.get(), text.c_str(), text.size() + 1);
    char* address = block.get();
    m_blocks.emplace(address, std::move(block));
    return address;
}

void* HostResources::AllocateHostMemory(size_t size) {
    if (size == 0) {
        return nullptr;
    }
    // While the count is positive, each allocation fails and uses up one from it.
    if (m_failingAllocations > 0) {
        --m_failingAllocations;
        return nullptr;
    }
    auto block = std::make_unique<char[]>(size);
    char* address = block.get();
    m_blocks.emplace(address, std::move(block));
    return address;
}

void HostResources::FreeHostMemory(void* block) {
    if (!block) {
        return;
    }
    // Erasing the map entry frees the block; an address never handed out throws.
    if (m_blocks.erase(block) == 0) {
        throw HostError(kHostErrorBadArgument, "free of a block the host did not hand out");
    }
}

} // namespace standin
