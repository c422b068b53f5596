/*
 * Derives the settings paths from one program path, which is the override when set and the running
 * module otherwise. Each call works it out again, so a changed override takes effect at the next
 * request.
 */
#include "rules/ServerSettings.h"

#include "platform/win/Path.h"

namespace {

// Index just past the last folder separator; DBCS-aware, so a GBK trail byte
// equal to '\\' is not taken for one.
size_t FileNameStart(const std::string& path)
{
    // Stays 0 when there is no separator, so the whole path is the file name. For
    // "D:\run\vkbr.exe" it ends at 7.
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/')
            start = i + 1;
    }
    return start;
}

std::string& ProgramPathOverride()
{
    static std::string path;
    return path;
}

} // namespace

void SetRulesProgramPath(const std::string& path) { ProgramPathOverride() = path; }

std::string GetRulesProgramPath()
{
    if (!ProgramPathOverride().empty())
        return ProgramPathOverride();
    char module[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
    // A length of MAX_PATH means the name was cut off, so an empty path is returned instead of a
    // partial one.
    return std::string(module, n < MAX_PATH ? n : 0);
}

std::string GetRulesProgramFolder()
{
    std::string path = GetRulesProgramPath();
    return path.substr(0, FileNameStart(path));
}

std::string GetKickTimeSettingsPath()
{
    std::string path = GetRulesProgramPath();
    size_t start = FileNameStart(path);
    // A program named "vkbrhall.exe" gives "vkbrsvr.ini"; a file name shorter than four characters
    // is used whole.
    return path.substr(0, start) + path.substr(start, 4) + "svr.ini";
}

std::string GetGameSettingsPath() { return GetRulesProgramFolder() + "VkBrSvr" + ".ini"; }
