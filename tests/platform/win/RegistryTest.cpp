/*
 * Exercises the registry calls over a store kept in one file, which the fixture places in a fresh
 * folder for each test. Keys are created or opened, values are set and queried through the
 * handles, and the results are compared with what Windows callers expect: error codes, sizes,
 * types and names matched without regard to case. The last test forks writers that share the store
 * file, to show that updates from several processes all survive.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/win/Windows.h"

using wintest::TempFolder;

namespace {

// The folder "sub" is not made here, so the first write has to create it along with the file.
// TearDown runs before m_dir is destroyed, so the store is pointed elsewhere while the folder
// object still exists.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFile(m_dir / "sub/registry.ini"); }
    void TearDown() override { SetRegistryFile(""); }

    // Returns exactly the bytes stored, with a terminating NUL if one was stored. Any failure
    // gives "<missing>", which includes a value longer than the 256 bytes of the buffer.
    static std::string QueryString(HKEY key, LPCSTR name)
    {
        char buffer[256];
        DWORD size = sizeof buffer, type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
            return "<missing>";
        return std::string(buffer, size);
    }

    TempFolder m_dir;
};

} // namespace

TEST_F(RegistryTest, ReplayAssociationIsWrittenAndReadBack)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "LxReplay\\shell\\open\\command", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // sizeof counts the terminating NUL, so it is stored as part of the value and the comparison
    // further down has to include it too.
    const char command[] = "\"\\opt\\vkbr\\vkbr\" \"%1\"";
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command), sizeof command),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The first close ends the handle, so closing it again must be reported and not accepted
    // silently.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "sub/registry.ini"));
    EXPECT_EQ(std::filesystem::status(m_dir / "sub/registry.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Every level exists; names compare without regard to case; the default value reads back.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "lxreplay\\SHELL", 0, KEY_READ, &key), ERROR_SUCCESS);
    // Opened relative to key, not to a root, to show that a path may start at any open key.
    HKEY command_key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(key, "Open\\Command", 0, KEY_READ, &command_key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(command_key, ""), std::string(command, sizeof command));
    RegCloseKey(command_key);
    RegCloseKey(key);

    // Creating a key that exists, under yet another spelling, must open it and say so in the
    // disposition.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "LXREPLAY\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
}

TEST_F(RegistryTest, MissingKeysAndValues)
{
    // Starts as a non-null value, so the nullptr seen after the failed open must have been put
    // there by the call.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_READ, &key),
        ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // 0x77 is neither a predefined root nor a handle that was opened, which is a different error
    // from a missing key.
    EXPECT_EQ(RegOpenKeyExA(reinterpret_cast<HKEY>(0x77), "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "Nope", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "sub/registry.ini")); // reads create nothing
}

TEST_F(RegistryTest, ValueSizesTypesAndBuffers)
{
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Game", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const DWORD number = 0x12345678;
    ASSERT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    // Null data is fine for a value of no bytes, but not when a length of 3 claims there is
    // something to copy.
    ASSERT_EQ(RegSetValueExA(key, "Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);

    // A null buffer asks for type and size alone, the usual first step before allocating.
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "count", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    // Two bytes cannot hold the DWORD: the call fails and size comes back as the 4 bytes needed,
    // so a caller can retry with a larger buffer.
    BYTE small[2];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    DWORD got = 0;
    size = sizeof got;
    EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(got, number);
    // Set to something other than 0, so that the 0 checked below has to come from the call.
    size = 9;
    EXPECT_EQ(RegQueryValueExA(key, "Empty", nullptr, &type, small, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, REG_BINARY);
    // With a buffer but no size pointer the call cannot know how much fits, so it refuses.
    EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

// Names the store's own syntax uses, GBK names, and names that differ only in a
// GBK trail byte all stay themselves.
TEST_F(RegistryTest, NamesOfEveryKindRoundTrip)
{
    const char* names[] = {"a]b",      "[x]",      "k=v",     ";c", "@", "50% off", " spaced ", "RV出品 必属精品",
                           "\x81\x41", "\x81\x61", "quote\"'"};
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\RV出品 必属精品\\a]b", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const char* name : names) {
        // The value repeats the name, so two names that ended up as one entry would show as a
        // wrong text.
        std::string value = std::string("value of ") + name;
        ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                                 static_cast<DWORD>(value.size())),
                  ERROR_SUCCESS)
            << name;
    }
    // Read back only after all names are written; a later name that overwrote an earlier one would
    // go unseen if each were checked at once.
    for (const char* name : names)
        EXPECT_EQ(QueryString(key, name), std::string("value of ") + name) << name;
    EXPECT_EQ(QueryString(key, "\x81\x41"), "value of \x81\x41"); // not folded into \x81\x61
    RegCloseKey(key);
    HKEY again = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\RV出品 必属精品\\A]B", 0, KEY_READ, &again), ERROR_SUCCESS);
    RegCloseKey(again);
}

// Writer and index make the name unique, for example "w1_7". The children write it as name and as
// value, and the parent builds it again to check both.
std::string WriterValueName(int writer, int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "w%d_%d", writer, i);
    return name;
}

// Two processes (a player and a watcher) write the store at once: every call reads, changes
// and replaces the whole file, so without a lock between processes one update would be lost.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoUpdate)
{
    constexpr int kWriters = 2, kValues = 80;
    HKEY setup = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, nullptr, 0, 0, nullptr, &setup, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(setup);
    // A starting gate: a read on a pipe reports its end only when no process holds the write end
    // any more. Each child therefore closes its own copy first, and the parent's close below lets
    // them all go.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            char start;
            bool ok = read(go[0], &start, 1) == 0; // released together when the pipe closes
            HKEY key = nullptr;
            ok = ok && RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, 0, &key) == ERROR_SUCCESS;
            for (int i = 0; ok && i < kValues; ++i) {
                const std::string name = WriterValueName(w, i);
                // Every other write also makes a key of its own, the store's other change.
                ok = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                                    static_cast<DWORD>(name.size())) == ERROR_SUCCESS;
                HKEY sub = nullptr;
                if (ok && i % 2 == 0)
                    ok =
                        RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, 0, nullptr, &sub, nullptr) == ERROR_SUCCESS &&
                        RegCloseKey(sub) == ERROR_SUCCESS;
            }
            // Leaves at once, without running the destructors of the fixture copied by fork, which
            // belongs to the parent.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(go[0]);
    // The parent's copy of the write end; as long as it is open, the children stay blocked in
    // read.
    close(go[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A failed call in a child is visible here only through its exit status, 1 instead of 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, 0, &key), ERROR_SUCCESS);
    // Counts lost updates of both kinds: 2 writers with 80 values make 160 values, and the even
    // indexes add 40 keys per writer.
    int missing = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kValues; ++i) {
            const std::string name = WriterValueName(w, i);
            missing += QueryString(key, name.c_str()) != name;
            HKEY sub = nullptr;
            if (i % 2 == 0) {
                missing += RegOpenKeyExA(key, name.c_str(), 0, 0, &sub) != ERROR_SUCCESS;
                RegCloseKey(sub);
            }
        }
    EXPECT_EQ(missing, 0);
    RegCloseKey(key);
}
