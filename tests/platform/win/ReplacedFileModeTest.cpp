// A store written over whatever lies in its place (the profile files and the registry both
// replace the whole file): only a regular file of this user hands its mode on; a link, a
// device, a FIFO or another user's file leaves the store's own mode, and what a link named
// is left alone.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "platform/win/Windows.h"

using wintest::TempFolder;

namespace {

// The mode bits of what the name itself is, link or not; -1 when nothing is there.
int ModeOf(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

bool IsRegularFileOfMine(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

bool WriteProfile(const std::string& path) { return WritePrivateProfileStringA("A", "k", "v", path.c_str()) != FALSE; }

bool WriteRegistry(const std::string& path)
{
    SetRegistryFile(path);
    HKEY key = nullptr;
    bool ok = RegCreateKeyExA(HKEY_CLASSES_ROOT, "LxReplay", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr) == ERROR_SUCCESS;
    const char value[] = "v";
    ok = ok &&
         RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value) == ERROR_SUCCESS;
    if (key != nullptr)
        RegCloseKey(key);
    SetRegistryFile("");
    return ok;
}

} // namespace

TEST(ReplacedFileMode, OnlyARegularFileOfTheUsersKeepsItsMode)
{
    TempFolder dir;
    const std::string other = dir / "other.txt";
    // What lies in the store's place before the write; false when it cannot be made here.
    using Setup = std::function<bool(const std::string&)>;
    const Setup regularFile = [](const std::string& path) {
        TempFolder::Write(path, "[A]\r\n");
        return chmod(path.c_str(), 0640) == 0;
    };
    const Setup linkToDevice = [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; };
    const Setup linkToFile = [&](const std::string& path) {
        TempFolder::Write(other, "kept");
        return chmod(other.c_str(), 0604) == 0 && symlink(other.c_str(), path.c_str()) == 0;
    };
    const Setup fifo = [](const std::string& path) { return mkfifo(path.c_str(), 0666) == 0; };
    const Setup anotherOwners = [](const std::string& path) {
        TempFolder::Write(path, "[A]\r\n");
        // Only the superuser can give a file away; the row is skipped otherwise.
        return chmod(path.c_str(), 0666) == 0 && chown(path.c_str(), geteuid() + 1000, getegid()) == 0;
    };
    const struct {
        const char* what;
        const Setup& setup;
        bool (*write)(const std::string&);
        int mode;
    } cases[] = {
        {"profile over a regular file of ours", regularFile, WriteProfile, 0640},
        {"profile over a link to a device", linkToDevice, WriteProfile, 0644},
        {"profile over a link to a file", linkToFile, WriteProfile, 0644},
        {"profile over a FIFO", fifo, WriteProfile, 0644},
        {"profile over another user's file", anotherOwners, WriteProfile, 0644},
        {"registry over a regular file of ours", regularFile, WriteRegistry, 0640},
        {"registry over a link to a device", linkToDevice, WriteRegistry, 0600},
        {"registry over a link to a file", linkToFile, WriteRegistry, 0600},
        {"registry over a FIFO", fifo, WriteRegistry, 0600},
        {"registry over another user's file", anotherOwners, WriteRegistry, 0600},
        {"profile where nothing was", [](const std::string&) { return true; }, WriteProfile, 0644},
        {"registry where nothing was", [](const std::string&) { return true; }, WriteRegistry, 0600},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / ("store" + std::to_string(n++) + ".ini");
        if (!c.setup(path)) {
            std::printf("skipped: %s (not made here)\n", c.what);
            continue;
        }
        ASSERT_TRUE(c.write(path));
        EXPECT_TRUE(IsRegularFileOfMine(path));
        EXPECT_EQ(ModeOf(path), c.mode) << std::oct << ModeOf(path);
    }
    // What the link named is neither written nor changed.
    EXPECT_EQ(TempFolder::Read(other), "kept");
    EXPECT_EQ(ModeOf(other), 0604);
    EXPECT_EQ(ModeOf("/dev/zero") & 0777, 0666);
}
