/*
 * Checks the adapter list, OS version and random bytes that the sysinfo functions return. The
 * adapter test builds a small folder tree and passes its path to GetEthernetAdapters, so the
 * machine's own network cards don't affect the result. The other two tests query the running
 * system and mostly check properties rather than fixed values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/sysinfo/SysInfo.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A stand-in for /sys/class/net in a temporary folder.
class FakeSysNet {
public:
    FakeSysNet() { fs::create_directories(m_root / "devices/pci0"); }

    // A non-null wirelessMark names an empty subfolder; its presence alone marks the adapter as
    // wireless.
    void Add(const std::string& name, const std::string& type, const std::string& address, bool device,
             const char* wirelessMark = nullptr)
    {
        fs::path dir = m_root / "net" / name;
        fs::create_directories(dir);
        std::ofstream(dir / "type") << type << "\n";
        std::ofstream(dir / "address") << address << "\n";
        if (device)
            fs::create_directory_symlink(m_root / "devices/pci0", dir / "device");
        if (wirelessMark != nullptr)
            fs::create_directory(dir / wirelessMark);
    }
    std::string Net() const { return (m_root / "net").string(); }

private:
    // Must stay declared before m_root, whose initializer calls Path() on it: members are
    // initialized in declaration order.
    qrwtest::TempFolder m_folder{"sysnet"};
    fs::path m_root = m_folder.Path();
};

} // namespace

TEST(SysInfo, EthernetAdaptersArePhysicalWiredOnesInNameOrder)
{
    FakeSysNet sys;
    // Added before eth0, so the expected order can't simply be the order of creation.
    sys.Add("eth1", "1", "00:11:22:33:44:02", true);
    sys.Add("eth0", "1", "00:11:22:33:44:01", true);
    sys.Add("lo", "772", "00:00:00:00:00:00", false);
    sys.Add("docker0", "1", "02:42:ac:11:00:01", false); // virtual: no device link
    sys.Add("wlan0", "1", "aa:bb:cc:dd:ee:ff", true, "wireless");
    sys.Add("wlp2s0", "1", "aa:bb:cc:dd:ee:fe", true, "phy80211");
    sys.Add("ib0", "32", "80:00:00:48:fe:80", true);   // not Ethernet
    sys.Add("enp9s0", "1", "zz:11:22:33:44:55", true); // unreadable address
    std::vector<EthernetAdapter> got = GetEthernetAdapters(sys.Net());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "eth0");
    EXPECT_EQ(got[0].address, (std::vector<BYTE>{0x00, 0x11, 0x22, 0x33, 0x44, 0x01}));
    EXPECT_EQ(got[1].name, "eth1");
    EXPECT_TRUE(GetEthernetAdapters(sys.Net() + "/missing").empty());
}

TEST(SysInfo, OsVersionFromUname)
{
    OsVersionInfo info{};
    ASSERT_TRUE(QueryOsVersion(&info));
    EXPECT_EQ(info.sysName, "Linux");
    EXPECT_FALSE(info.release.empty());
    EXPECT_GE(info.dwMajorVersion, 2u);
    // rfind with position 0 yields 0 only when the text is a prefix: release "6.8.0-x" must start
    // with "6.8".
    EXPECT_EQ(info.release.rfind(std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion), 0),
              0u);
    EXPECT_FALSE(QueryOsVersion(nullptr));
}

TEST(SysInfo, RandomBytesFillTheBuffer)
{
    // Both start zeroed, so a call that reports success without writing leaves them equal and
    // fails the comparison.
    BYTE a[64] = {}, b[64] = {};
    ASSERT_TRUE(GetRandomBytes(a, sizeof a));
    ASSERT_TRUE(GetRandomBytes(b, sizeof b));
    EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
    EXPECT_TRUE(GetRandomBytes(a, 0));
}
