#pragma once
// Machine facts in place of GetVersionEx, UuidCreate and GetAdaptersInfo.

#include <string>
#include <vector>

#include "platform/win/Types.h"

// The kernel's version from uname: "6.1.0-18-amd64" gives 6, 1, 0.
struct OsVersionInfo {
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    std::string sysName; // "Linux"
    std::string release; // the full release text
};
BOOL QueryOsVersion(OsVersionInfo* info);

// Fills the buffer with random bytes from the kernel. FALSE when it cannot.
BOOL GetRandomBytes(void* buffer, DWORD size);

// A physical Ethernet adapter.
struct EthernetAdapter {
    std::string name;          // "eth0", "enp3s0"
    std::vector<BYTE> address; // as the kernel reports it (6 bytes for Ethernet)
};
// The adapters under sysClassNet (default /sys/class/net) that have a `device`
// link, are of type 1 (ARPHRD_ETHER) and are not wireless, in name order, so
// that virtual interfaces that come and go do not change the list.
std::vector<EthernetAdapter> GetEthernetAdapters(const std::string& sysClassNet = "/sys/class/net");
