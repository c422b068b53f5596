#pragma once
// Whole-file reads and replacements for the small text stores (profile files,
// the registry file).

#include <string>

namespace winimpl {

// Larger than any store this program keeps; a larger file is neither read nor replaced.
constexpr size_t kMaxStoreFileBytes = 1u << 20;

// The file's bytes; a missing or unreadable file, one that is no regular file (a FIFO would
// block) or one over kMaxStoreFileBytes (logged; *tooLarge set when given) reads as empty.
std::string ReadWholeFile(const std::string& path, bool* tooLarge = nullptr);
// Writes a temporary file beside the target and renames it over the target, so a reader
// sees the old or the new text, never a part. A regular file of the user's keeps its mode;
// a new one, or one in place of anything else, gets newMode. bDurable: the file is synced
// before the rename and its folder after it, so the new text outlives a crash of the
// machine once this returns true. false (*pError: the errno of the step that failed) leaves the old file,
// unless only the folder's sync failed.
bool ReplaceWholeFile(const std::string& path, const std::string& text, unsigned newMode, bool bDurable = false,
                      int* pError = nullptr);
// Syncs the folder that holds path, so that a rename or removal in it is on the disk.
// false (*pError: the errno) when it cannot be done.
bool SyncFolderOf(const std::string& path, int* pError = nullptr);

// An advisory lock (flock) on "<path>.lock", owner-only, held while the object lives, so
// that one process's read, change and replace of a store never interleaves with another's.
// The folder is made when it is missing.
class StoreLock {
public:
    explicit StoreLock(const std::string& path);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace winimpl
