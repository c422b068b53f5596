/*
 * Mounts a tmpfs of limited size over a temporary folder and fills it through one filler file, so
 * space comes back by cutting or removing that file. m_path is set only after the mount succeeds,
 * which tells the destructor whether there is something to unmount.
 */
#include "tests/support/SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qrwtest {

namespace {

constexpr const char* kFiller = "/filler";

} // namespace

SmallDisk::SmallDisk(size_t nBytes)
{
    if (m_folder.Path().empty()) {
        m_why = "no folder to mount on";
        return;
    }
    const std::string options = "size=" + std::to_string(nBytes) + ",mode=0700";
    if (mount("tmpfs", m_folder.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        m_why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return;
    }
    m_path = m_folder.Path();
}

SmallDisk::~SmallDisk()
{
    // Detaches even while files on it are open. This has to come before m_folder, destroyed after
    // this body, removes the folder.
    if (!m_path.empty())
        umount2(m_path.c_str(), MNT_DETACH);
}

bool SmallDisk::Fill(size_t nLeaveBytes)
{
    const int fd = open((m_path + kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'x');
    // Whole blocks, then what is left of the last one byte by byte.
    for (size_t step = block.size(); step > 0; step = step > 1 ? step / 2 : 0)
        while (write(fd, block.data(), step) == static_cast<ssize_t>(step)) {
        }
    // The loop ends on a failed one-byte write; its errno is read before another call can change
    // it.
    bool bFull = errno == ENOSPC;
    const off_t nSize = lseek(fd, 0, SEEK_END);
    // A filler of 262144 bytes with 5000 to leave is cut to 257144, which still takes 63 pages of
    // 4096: one page comes free.
    if (bFull && nLeaveBytes)
        bFull = nSize >= static_cast<off_t>(nLeaveBytes) && ftruncate(fd, nSize - static_cast<off_t>(nLeaveBytes)) == 0;
    close(fd);
    return bFull;
}

void SmallDisk::Free() { unlink((m_path + kFiller).c_str()); }

} // namespace qrwtest
