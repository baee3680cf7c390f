// A file that replaces its target only once it is completely written: the new contents go to a
// temporary file created exclusively beside the target (a symbolic link is followed, so the
// link stays and its target is rewritten), every write is checked, and the file is flushed,
// synchronised and closed before it is renamed over the target; the folder is synchronised
// after. Until then, and after any failure, the target is untouched and the temporary file is
// removed. The new file keeps the target's permissions, owner and group: a target marked
// read-only, or one whose owner or group the new file cannot take, is refused as it is.
#pragma once

#include <cstdio>
#include <string>

namespace standin {

class ReplacingFile {
public:
    // The steps that a test can make fail once.
    enum class Step { kNone, kFlush, kSync, kClose, kSyncFolder };

    // Throws HostError when the target cannot be replaced (it is not a regular file, it is
    // marked read-only, its owner or group cannot be kept, its folder cannot hold a new file).
    explicit ReplacingFile(const std::string& target);
    // Removes the temporary file unless Commit succeeded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The stream to write the new contents to.
    FILE* Stream() { return m_stream; }
    const std::string& TemporaryPath() const { return m_temporary; }
    // Flushes, synchronises, closes and renames over the target; throws HostError when any of
    // these or an earlier write failed.
    void Commit();

    // The next replacing file fails at the step as if the disk were full.
    static void FailNextAt(Step step);

private:
    void Abandon();

    std::string m_target;
    std::string m_temporary;
    FILE* m_stream = nullptr;
    bool m_committed = false;
};

} // namespace standin
