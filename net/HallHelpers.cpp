/*
 * Finds the hall's settings and folders, works out the machine id and formats values for display.
 * GetHallSettingsPath feeds both the id and the ExePath lookups; GetHallDir cuts the folder out of
 * ExePath, and the advert path is built on that. Nothing is cached here between calls. The
 * remaining functions work only on their arguments and the title table.
 */
#include "net/HallHelpers.h"

#include "net/Support.h"
#include "platform/sysinfo/SysInfo.h"
#include "platform/win/SystemDir.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char kSection[] = "SYSTEM";
constexpr int kMaxPath = 260;
constexpr int kMacBlock = 128;
constexpr int kIdChars = 31; // the id text with its terminator fills 32 bytes

struct WealthTitle {
    int32_t nLowerBound;
    const char* pszTitle;
};

// The first row whose lower bound the amount reaches wins: 100 x 2^k, k = 18 .. 0.
constexpr WealthTitle kWealthTitles[] = {
    {26214400, "世界首富"}, {13107200, "超级大富豪"}, {6553600, "超级富豪"}, {3276800, "大富豪"}, {1638400, "富豪"},
    {819200, "董事长"},     {409600, "副董事长"},     {204800, "董事"},      {102400, "总裁"},    {51200, "副总裁"},
    {25600, "总经理"},      {12800, "副总经理"},      {6400, "经理"},        {3200, "副经理"},    {1600, "主管"},
    {800, "副主管"},        {400, "正式工"},          {200, "合同工"},       {100, "临时工"},     {0, "待业"},
};
constexpr char kInDebt[] = "负债";

bool IsLeadByte(unsigned char c) { return c > 128; }

} // namespace

std::string GetHallSettingsPath()
{
    char dir[kMaxPath] = {};
    GetSystemDirectoryA(dir, sizeof dir);
    return std::string(dir) + "\\wzhd.ini";
}

int CollectEthernetMacs(uint8_t (&block)[128])
{
    std::memset(block, 0, sizeof block);
    int count = 0;
    size_t used = 0;
    for (const EthernetAdapter& adapter : GetEthernetAdapters()) {
        // The first address that does not fit ends the loop: with six-byte addresses, 21 fill 126
        // bytes and the 22nd is left out.
        if (used + adapter.address.size() > kMacBlock)
            break;
        std::memcpy(block + used, adapter.address.data(), adapter.address.size());
        used += adapter.address.size();
        ++count;
    }
    return count;
}

void GetMachineUniqueID(char* pszId)
{
    std::memset(pszId, 0, kIdChars + 1);
    uint8_t block[kMacBlock];
    std::string settings = GetHallSettingsPath();
    if (CollectEthernetMacs(block) > 0) {
        std::string hex;
        // The whole block is converted, its zeros included, so that 31 digits are there to copy.
        // At two digits a byte, a single six-byte address gives 12 digits and then 19 zeros.
        BytesToHex(block, sizeof block, hex);
        std::memcpy(pszId, hex.data(), kIdChars);
    } else {
        GetPrivateProfileStringA(kSection, "UniqueID", "", pszId, kIdChars + 1, settings.c_str());
    }
    TrimSpaces(pszId);
    // The id is empty here when there is no adapter and nothing was stored; saving the new one
    // lets later calls read it back.
    if (*pszId == '\0' && MakeRandomId(pszId))
        WritePrivateProfileStringA(kSection, "UniqueID", pszId, settings.c_str());
}

std::string GetHallExePath()
{
    char path[kMaxPath] = {};
    GetPrivateProfileStringA(kSection, "ExePath", "", path, sizeof path, GetHallSettingsPath().c_str());
    return path;
}

std::string GetHallDir()
{
    char dir[SUPPORT_MAX_PATH] = {};
    GetPathPart(GetHallExePath().c_str(), PATH_PART_DRIVE | PATH_PART_DIR, dir);
    return dir;
}

std::string GetAdvertDomainFilePath() { return GetHallDir() + "Share\\advert\\domain.dat"; }

char* GetWealthTitle(int32_t nAmount, char* pszOut)
{
    const char* title = kInDebt;
    // The rows must stay in falling order: 1000 misses 1600 and takes the 800 row. A negative
    // amount reaches no row, not even 0, and keeps kInDebt.
    for (const WealthTitle& row : kWealthTitles) {
        if (nAmount >= row.nLowerBound) {
            title = row.pszTitle;
            break;
        }
    }
    std::strcpy(pszOut, title);
    return pszOut;
}

COLORREF ParseRgbColor(const char* pszText, COLORREF crDefault)
{
    if (!pszText || !*pszText)
        return crDefault;
    std::string text = pszText;
    int channels[3];
    // Each later round drops the text up to the first blank: "255 128 0" becomes "128 0", then
    // "0", giving 0x0080FF with red in the low byte. With "10 20" the last round finds no blank
    // and reads 20 again.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            size_t blank = text.find(' ');
            if (blank != std::string::npos) {
                std::vector<char> rest(text.begin() + static_cast<std::ptrdiff_t>(blank) + 1, text.end());
                rest.push_back('\0');
                text = TrimSpaces(rest.data());
            }
        }
        // Only the low 8 bits are kept, so 300 gives 44.
        channels[i] = std::atoi(text.c_str()) & 0xFF;
    }
    return static_cast<COLORREF>(channels[0] | (channels[1] << 8) | (channels[2] << 16));
}

std::string IntToString(int n) { return std::to_string(n); }

void TruncateDbcsString(const char* pszSource, char* pszDest, int n)
{
    if (!pszDest || n <= 0)
        return;
    if (!pszSource)
        pszSource = "";
    const unsigned char* src = reinterpret_cast<const unsigned char*>(pszSource);
    size_t len = std::strlen(pszSource);
    if (len < static_cast<size_t>(n)) {
        std::memcpy(pszDest, pszSource, len + 1);
        return;
    }
    // Too small for an ellipsis: whole characters only.
    if (n < 4) {
        int i = 0;
        while (i < n - 1) {
            int step = IsLeadByte(src[i]) ? 2 : 1;
            // With n = 2, a double-byte first character does not fit beside the terminator and the
            // result is empty.
            if (i + step > n - 1)
                break;
            i += step;
        }
        std::memcpy(pszDest, pszSource, static_cast<size_t>(i));
        pszDest[i] = '\0';
        return;
    }
    int i = 0;
    // Each ending below puts the terminator at n - 1. For n = 10, i stops at 6, or at 7 after a
    // double-byte character. From 6, one more single-byte character and ".." follow, or a
    // double-byte one and "."; from 7, only "..".
    while (i < n - 4)
        i += IsLeadByte(src[i]) ? 2 : 1;
    std::memcpy(pszDest, pszSource, static_cast<size_t>(i));
    if (i == n - 4) {
        if (IsLeadByte(src[i])) {
            std::memcpy(pszDest + i, pszSource + i, 2);
            std::memcpy(pszDest + i + 2, ".", 2);
        } else {
            pszDest[i] = pszSource[i];
            std::memcpy(pszDest + i + 1, "..", 3);
        }
    } else { // the last double-byte character ran to n - 3
        std::memcpy(pszDest + i, "..", 3);
    }
}
