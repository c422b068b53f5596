/*
 * Makes a uniquely named folder with mkdtemp, whose success alone fills m_path, and removes the
 * whole tree on destruction.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qrwtest {

TempFolder::TempFolder(const std::string& tag)
{
    // mkdtemp makes only the last part of a path, so a '/' may not stay: the tag a/b gives
    // qrw-a_b-XXXXXX.
    std::string safe = tag;
    for (char& c : safe)
        if (c == '/')
            c = '_';
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qrw-" + safe + "-XXXXXX";
    if (char* made = mkdtemp(pattern.data()))
        m_path = made;
}

TempFolder::~TempFolder()
{
    if (m_path.empty())
        return;
    // With error passed in, a failed removal is reported there instead of thrown from the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void TempFolder::Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempFolder::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace qrwtest
