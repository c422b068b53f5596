// The packet-key file: made by the build owner-only at every moment of its creation, and
// refused by the reader when group or others may use it.

#include "net/KeyFile.h"
#include "net/PacketKeys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text, fs::perms mode)
{
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

// CMake wraps a warning's text at word boundaries, where it falls depending on the length of
// the paths in it: the text is compared with every run of white space taken as one space.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (!space)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

unsigned ModeOf(const fs::path& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0xFFFFu;
}

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kLoose = kOwnerOnly | fs::perms::group_read | fs::perms::others_read;

// Runs the build's key-file script for <folder>/keys/netkeys.dat under the given umask. A
// `head` first on PATH writes down, before the real one writes a byte, the mode of the file
// it writes to and of that file's folder: the key's modes at the moment it is created.
class KeyFileScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        m_root = fs::path(::testing::TempDir()) / ("qrw-keyfile-" + std::to_string(random()));
        fs::create_directories(m_root / "shim");
        fs::create_directories(m_root / "keys");
        const fs::path head = m_root / "shim" / "head";
        std::ofstream(head) << "#!/bin/sh\n"
                               "target=$(readlink /proc/$$/fd/1)\n"
                               "stat -c %a \"$target\" \"$(dirname \"$target\")\" >>'"
                            << Record().string() << "'\nexec /usr/bin/head \"$@\"\n";
        fs::permissions(head, fs::perms::owner_all);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    fs::path Key() const { return m_root / "keys" / "netkeys.dat"; }
    fs::path Record() const { return m_root / "modes.txt"; }
    fs::path Output() const { return m_root / "out.txt"; }

    int Run(const char* mask) const
    {
        const std::string command = std::string("umask ") + mask + " && PATH='" + (m_root / "shim").string() +
                                    ":'\"$PATH\" '" QRW_CMAKE_COMMAND "' -DKEY_FILE='" + Key().string() +
                                    "' -DKEY_SIZE=512 -P '" QRW_SOURCE_DIR "/net/MakeKeyFile.cmake' >'" +
                                    Output().string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The made key: a regular file of 512 bytes, mode 600, nothing else left in its folder.
    void ExpectFreshKey() const
    {
        EXPECT_EQ(ReadText(Record()), "600\n700\n") << "the key was open to others while it was written";
        EXPECT_FALSE(fs::is_symlink(Key()));
        EXPECT_EQ(ModeOf(Key()), 0600u);
        EXPECT_EQ(fs::file_size(Key()), 512u);
        for (const auto& entry : fs::directory_iterator(m_root / "keys"))
            EXPECT_EQ(entry.path().filename(), "netkeys.dat") << "left behind";
    }

    fs::path m_root;
};

TEST_F(KeyFileScript, AFreshKeyIsOwnerOnlyFromItsFirstMoment)
{
    for (const char* mask : {"000", "022"}) {
        SCOPED_TRACE(mask);
        fs::remove(Key());
        fs::remove(Record());
        ASSERT_EQ(Run(mask), 0) << ReadText(Output());
        ExpectFreshKey();
    }
}

TEST_F(KeyFileScript, PlantedLinksAndStaleTemporariesAreNeverWrittenThrough)
{
    const fs::path victim = m_root / "victim.txt";
    WriteText(victim, "victim", kLoose);
    // A link at the old temporary name, a stopped run's folder, and a dangling link at the
    // key's own name that would create a file elsewhere.
    fs::create_symlink(victim, m_root / "keys" / "netkeys.dat.tmp");
    fs::create_directories(m_root / "keys" / ".netkeys.dat.AbC123");
    WriteText(m_root / "keys" / ".netkeys.dat.AbC123" / "key", "stale", kOwnerOnly);
    fs::create_symlink(m_root / "stolen.dat", Key());
    ASSERT_EQ(Run("000"), 0) << ReadText(Output());
    ExpectFreshKey();
    EXPECT_EQ(ReadText(victim), "victim");
    EXPECT_EQ(ModeOf(victim), 0644u);
    EXPECT_FALSE(fs::exists(m_root / "stolen.dat"));
}

TEST_F(KeyFileScript, AnExistingKeyIsKeptAndALooseModeNarrowedWithAWarning)
{
    const std::string key(512, 'k');
    WriteText(Key(), key, kOwnerOnly);
    ASSERT_EQ(Run("022"), 0) << ReadText(Output());
    EXPECT_EQ(ReadText(Key()), key);
    EXPECT_EQ(OneLine(ReadText(Output())).find("open to group or others"), std::string::npos);

    fs::permissions(Key(), kLoose);
    ASSERT_EQ(Run("022"), 0) << ReadText(Output());
    EXPECT_EQ(ReadText(Key()), key);
    EXPECT_EQ(ModeOf(Key()), 0600u);
    const std::string said = OneLine(ReadText(Output()));
    EXPECT_NE(said.find("open to group or others"), std::string::npos) << said;
    EXPECT_NE(said.find("(mode 644)"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(Record())) << "no new key was made";
}

// The reader takes only an owner-only regular file, whatever its size checks say.
TEST_F(KeyFileScript, TheReaderRefusesKeysOthersMayUse)
{
    const std::string key(PACKET_KEY_TABLE_SIZE, 'r');
    const struct {
        fs::perms mode;
        bool ok;
    } cases[] = {
        {kOwnerOnly, true},
        {fs::perms::owner_read, true},
        {kOwnerOnly | fs::perms::group_read, false},
        {kOwnerOnly | fs::perms::others_read, false},
        {kOwnerOnly | fs::perms::others_write, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.mode));
        fs::remove(Key());
        WriteText(Key(), key, c.mode);
        EXPECT_EQ(LoadPacketKeyTable(Key().c_str()), c.ok);
    }
    fs::remove(Key());
    ASSERT_EQ(mkfifo(Key().c_str(), 0600), 0);
    EXPECT_FALSE(LoadPacketKeyTable(Key().c_str())) << "a FIFO is refused without waiting for a writer";
}

// Every other key file (the hall's, the whitelist's) is read the same way.
TEST_F(KeyFileScript, KeyFilesAreTakenOnlyOwnerOnlyRegularAndOfTheirSize)
{
    const fs::path path = m_root / "keys" / "hallkey.dat";
    const struct {
        const char* what;
        std::string bytes;
        fs::perms mode;
        bool ok;
    } cases[] = {
        {"owner-only", std::string(16, 'h'), kOwnerOnly, true},
        {"read-only", std::string(16, 'h'), fs::perms::owner_read, true},
        {"others may read", std::string(16, 'h'), kLoose, false},
        {"the group may read", std::string(16, 'h'), kOwnerOnly | fs::perms::group_read, false},
        {"short", std::string(15, 'h'), kOwnerOnly, false},
        {"long", std::string(17, 'h'), kOwnerOnly, false},
        {"empty", "", kOwnerOnly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        WriteText(path, c.bytes, c.mode);
        uint8_t key[16] = {};
        EXPECT_EQ(ReadKeyFile(path.c_str(), key, sizeof key), c.ok);
        EXPECT_EQ(key[0], c.ok ? 'h' : 0) << "left as it was when refused";
    }
    fs::remove(path);
    uint8_t key[16] = {};
    EXPECT_FALSE(ReadKeyFile(path.c_str(), key, sizeof key)) << "missing";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(ReadKeyFile(path.c_str(), key, sizeof key)) << "a FIFO is refused without waiting for a writer";
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_FALSE(ReadKeyFile(path.c_str(), key, sizeof key)) << "a folder";
}

} // namespace
