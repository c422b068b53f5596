/*
 * Reads, replaces and locks small files named by path. A read refuses anything over the size
 * limit, and a replacement goes through a temporary file that a rename puts in place. Neither
 * takes the lock itself, so a caller that reads, changes and replaces must hold a StoreLock across
 * all three steps. Failures come back as a result, with the errno copied out for replacements and
 * syncs.
 */
#include "platform/win/internal/WholeFile.h"

#include "platform/win/RegularFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace winimpl {

namespace {

// What a replacement is made with: the old file's mode only when that is a regular file of
// this user (not a link, a device, a FIFO nor another user's file), else the caller's mode.
mode_t ReplacementMode(const std::string& path, unsigned newMode)
{
    struct stat st;
    // lstat judges a link itself, not its target, so a link gets newMode and the rename replaces
    // the link.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
        return st.st_mode & 07777;
    return static_cast<mode_t>(newMode);
}

} // namespace

std::string ReadWholeFile(const std::string& path, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    std::string text;
    FILE* f = OpenRegularFile(path, "rb");
    if (!f)
        return text;
    struct stat st;
    // Asks the open file, so the size belongs to what is read even if the path is replaced
    // meanwhile.
    bool over = fstat(fileno(f), &st) != 0 || st.st_size > static_cast<off_t>(kMaxStoreFileBytes);
    char buffer[4096];
    for (size_t n; !over && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        text.append(buffer, n);
        over = text.size() > kMaxStoreFileBytes; // grown since
    }
    std::fclose(f);
    if (over) {
        // One flag for the whole process, whatever the path.
        static std::atomic_flag logged = ATOMIC_FLAG_INIT;
        if (!logged.test_and_set())
            std::fprintf(stderr, "store %s: over %zu bytes, not read (further ones are not logged)\n", path.c_str(),
                         kMaxStoreFileBytes);
        text.clear();
        if (tooLarge)
            *tooLarge = true;
    }
    return text;
}

namespace {

// The errno of a failed step, kept for the caller; false.
bool Failed(int* pError)
{
    if (pError)
        *pError = errno;
    return false;
}

} // namespace

bool ReplaceWholeFile(const std::string& path, const std::string& text, unsigned newMode, bool bDurable, int* pError)
{
    // The pid separates processes and the counter separates calls within one, so no two running
    // replacements share a temporary file.
    static std::atomic<unsigned> counter{0};
    std::string temp = path + ".tmp" + std::to_string(getpid()) + "." + std::to_string(counter++);
    const mode_t mode = ReplacementMode(path, newMode);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return Failed(pError);
    // open cuts the mode by the umask (0666 under 022 becomes 0644); this sets it in full.
    bool ok = fchmod(fd, mode) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        // A write may take only part of the text; the loop goes on from done.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    ok = ok && (!bDurable || fsync(fd) == 0);
    // Keeps errno before close and unlink can overwrite it.
    if (!ok)
        Failed(pError);
    if (close(fd) != 0 && ok)
        ok = Failed(pError);
    if (ok && rename(temp.c_str(), path.c_str()) != 0)
        ok = Failed(pError);
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    return !bDurable || SyncFolderOf(path, pError);
}

bool SyncFolderOf(const std::string& path, int* pError)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "a.txt" has no parent part: its folder is the current one.
    if (folder.empty())
        folder = ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failed(pError);
    const bool ok = fsync(fd) == 0 || Failed(pError);
    close(fd);
    return ok;
}

StoreLock::StoreLock(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    m_fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    int rc;
    // A signal can interrupt the wait for the lock, so it starts again.
    while ((rc = flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

StoreLock::~StoreLock()
{
    // The lock file stays: removing it would let a newcomer lock a new file while another process
    // still holds the old one.
    if (m_fd >= 0)
        close(m_fd); // releases the lock
}

} // namespace winimpl
