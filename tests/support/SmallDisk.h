#pragma once
// A real disk that fills up, for the tests of what a full disk does: a small tmpfs mounted on a
// fresh folder of its own (only root may mount; elsewhere Path() is empty and Why() says why),
// unmounted and removed with the object.

#include <string>

#include "tests/support/TempFolder.h"

namespace qrwtest {

class SmallDisk {
public:
    explicit SmallDisk(size_t nBytes = 256 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // The mounted folder, without a trailing '/'; empty when none could be mounted.
    const std::string& Path() const { return m_path; }
    const std::string& Why() const { return m_why; }

    // Takes every byte that is left with a file of its own, then gives nLeaveBytes of them back
    // (whole pages of 4096 bytes, as a tmpfs counts); false when the disk did not fill.
    bool Fill(size_t nLeaveBytes = 0);
    // Gives those bytes back.
    void Free();

private:
    TempFolder m_folder{"disk"};
    std::string m_path;
    std::string m_why;
};

} // namespace qrwtest
