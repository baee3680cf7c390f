// What the stand-in viewer keeps for the plug-in besides tables, frames and documents: its
// extension record, callbacks, registered error texts, configuration, file system, path names
// and the memory blocks it hands out.
#pragma once

#include "HostTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ASExtension {
    std::string fileName;
};

struct ASFileSysRec {
    int unused;
};

struct ASPathNameRec {
    std::string path;   // on the host
    std::string diPath; // as the plug-in was given it, when it differs
};

namespace standin {

class HostResources {
public:
    HostResources();
    ~HostResources();
    HostResources(const HostResources&) = delete;
    HostResources& operator=(const HostResources&) = delete;

    ASExtension* Extension() { return &m_extension; }
    // Throws HostError for anything but the plug-in's extension record.
    void CheckExtension(const ASExtension* extension) const;

    // A callback is the procedure itself; the host counts the live ones of each procedure.
    ASCallback CreateCallback(const ASExtension* extension, void* procedure);
    // False when no live callback is this one (destroyed already, or never made).
    bool DestroyCallback(ASCallback callback);
    int LiveCallbacks() const;
    // True when the procedure was made a callback and every callback of it is destroyed.
    bool IsDestroyedCallback(const void* procedure) const;

    int32_t RegisterErrorString(int8_t severity, const std::string& text);
    // The registered or built-in text, or "Unknown error".
    std::string ErrorText(int32_t error) const;
    // Severity of a registered code, -1 for others.
    int ErrorSeverity(int32_t error) const;

    void SetConfiguration(const std::string& key, void* value) { m_configuration[key] = value; }
    void* Configuration(const std::string& key) const;

    ASFileSysRec* DefaultFileSystem() { return &m_fileSystem; }
    void CheckFileSystem(const ASFileSysRec* fileSystem) const;
    ASPathNameRec* NewPath(const std::string& path, const std::string& diPath = std::string());
    // Throws HostError for a path the host did not make.
    const std::string& PathText(const ASPathNameRec* path) const;
    // The device-independent form of the path; throws HostError as PathText.
    const std::string& DIPathText(const ASPathNameRec* path) const;

    // A NUL-terminated copy in memory that the plug-in frees with the host's free function.
    char* CopyToHostMemory(const std::string& text);
    // A block of that many bytes (at least one), freed the same way; null when size is 0, and
    // null, as when memory runs out, for the next count blocks after FailAllocations(count).
    void* AllocateHostMemory(size_t size);
    void FailAllocations(int count) { m_failingAllocations = count; }
    // Null is ignored; throws HostError for a block the host did not hand out.
    void FreeHostMemory(void* block);
    int LiveBlocks() const { return static_cast<int>(m_blocks.size()); }

private:
    struct RegisteredError {
        int8_t severity;
        std::string text;
    };

    ASExtension m_extension;
    ASFileSysRec m_fileSystem{0};
    std::map<const void*, int> m_callbacks; // live ones per procedure, 0 once all destroyed
    std::map<int32_t, RegisteredError> m_errors;
    int32_t m_nextError;
    std::map<std::string, void*> m_configuration;
    std::vector<std::unique_ptr<ASPathNameRec>> m_paths;
    std::map<void*, std::unique_ptr<char[]>> m_blocks;
    int m_failingAllocations = 0;
};

} // namespace standin
