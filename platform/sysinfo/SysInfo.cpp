/*
 * Asks the kernel for its version, for random bytes and for the wired network adapters. Nothing is
 * kept between calls, so the three queries are independent and need no order. The adapter query
 * reads small text files under the given folder and keeps a name only when its checks pass and its
 * address parses.
 */
#include "platform/sysinfo/SysInfo.h"

#include <dirent.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

namespace {

bool PathExists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a link counts as present even when its target cannot be
    // reached.
    return lstat(path.c_str(), &st) == 0;
}

std::string ReadFirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// "aa:bb:cc:dd:ee:ff" -> bytes; empty when malformed.
std::vector<BYTE> ParseAddress(const std::string& text)
{
    std::vector<BYTE> bytes;
    size_t i = 0;
    // "aa:bb" reads aa at 0, skips the colon at 2, reads bb at 3 and ends at 5, the text's size.
    // "aa:" leaves the loop at 3 with no pair left and gives an empty result, as empty text does.
    while (i + 2 <= text.size()) {
        unsigned v;
        if (std::sscanf(text.c_str() + i, "%2x", &v) != 1)
            return {};
        bytes.push_back(static_cast<BYTE>(v));
        i += 2;
        if (i == text.size())
            return bytes;
        if (text[i] != ':')
            return {};
        ++i;
    }
    return {};
}

} // namespace

BOOL QueryOsVersion(OsVersionInfo* info)
{
    utsname u;
    if (info == nullptr || uname(&u) != 0)
        return FALSE;
    info->sysName = u.sysname;
    info->release = u.release;
    unsigned major = 0, minor = 0, build = 0;
    // Numbers the text lacks stay 0: "6.1-rc2" gives 6, 1, 0.
    std::sscanf(u.release, "%u.%u.%u", &major, &minor, &build);
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    return TRUE;
}

BOOL GetRandomBytes(void* buffer, DWORD size)
{
    auto* p = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        // getrandom may fill only part of a large request, so the loop goes on behind the bytes
        // already written.
        ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FALSE;
        }
        p += n;
        size -= static_cast<DWORD>(n);
    }
    return TRUE;
}

std::vector<EthernetAdapter> GetEthernetAdapters(const std::string& sysClassNet)
{
    std::vector<EthernetAdapter> adapters;
    DIR* dir = opendir(sysClassNet.c_str());
    if (dir == nullptr)
        return adapters;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.')
            names.emplace_back(e->d_name);
    }
    closedir(dir);
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    constexpr const char* kEtherType = "1"; // ARPHRD_ETHER
    for (const std::string& name : names) {
        const std::string base = sysClassNet + "/" + name;
        if (!PathExists(base + "/device") || ReadFirstLine(base + "/type") != kEtherType ||
            PathExists(base + "/wireless") || PathExists(base + "/phy80211"))
            continue;
        std::vector<BYTE> address = ParseAddress(ReadFirstLine(base + "/address"));
        if (!address.empty())
            adapters.push_back(EthernetAdapter{name, std::move(address)});
    }
    return adapters;
}
