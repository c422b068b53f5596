/*
 * Ties replay files to their player through default values under HKEY_CLASSES_ROOT, and turns
 * replay mode on when the command line names such a file. Registration runs either on the caller's
 * thread or on a worker, and both ways end in the same static writer, which needs nothing but the
 * hall's folder. The remaining virtual getters return fixed values that a derived application can
 * override.
 */
#include "cardtable/cardgame/CardGameApp.h"

#include <algorithm>
#include <cstdio>

#include "cardtable/cardgame/CardGameConnection.h"
#include "net/HallHelpers.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Path.h"
#include "platform/win/Registry.h"
#include "platform/win/RegularFile.h"

namespace {

constexpr const char* kReplayExtension = ".lxrep";
constexpr const char* kReplayType = "LxReplay";
constexpr const char* kReplayEnding = "lxrep";

// The null value name addresses the key's default value. Each call stands alone, so one failed key
// does not stop the next.
void SetDefaultValue(const std::string& key, const std::string& value)
{
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                        &dwDisposition) != ERROR_SUCCESS)
        return;
    // The size includes the terminating zero, as REG_SZ data requires.
    RegSetValueExA(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(hKey);
}

// Maps the GBK path to a host path and tries to open it, so a file that cannot be read counts as
// missing.
bool IsExistingFile(const std::string& gbkPath)
{
    std::string posixPath;
    if (gbkPath.empty() || !MapPath(gbkPath.c_str(), posixPath))
        return false;
    FILE* pFile = OpenRegularFile(posixPath, "rb");
    if (!pFile)
        return false;
    std::fclose(pFile);
    return true;
}

} // namespace

CCardGameApp* CCardGameApp::Current() { return dynamic_cast<CCardGameApp*>(CGameApp::Current()); }

CCardGameConnection* CCardGameApp::GetCardConnection() { return dynamic_cast<CCardGameConnection*>(GetConnection()); }

void CCardGameApp::RegisterReplayType() { WriteReplayType(GetHallDir()); }

// The thread holds its own copy of the folder string and does not touch the application object. A
// second call would first wait for the earlier writer, as assigning to a running jthread joins it.
void CCardGameApp::StartReplayTypeRegistration()
{
    // The hall's folder is read here, on the application's thread.
    m_replayTypeWriter = std::jthread(&CCardGameApp::WriteReplayType, GetHallDir());
}

// The extension names the type, and the type's keys hold the icon and the command. File names are
// appended directly, so hallDir must end in a backslash.
void CCardGameApp::WriteReplayType(const std::string& hallDir)
{
    SetDefaultValue(kReplayExtension, kReplayType);
    SetDefaultValue(kReplayType, "岚汐坊存盘文件");
    SetDefaultValue(std::string(kReplayType) + "\\DefaultIcon", hallDir + "share\\Image\\common\\replayico.ico");
    // Quoted: a blank in the hall's path must not start another program.
    SetDefaultValue(std::string(kReplayType) + "\\Shell\\Open\\Command", "\"" + hallDir + "Replayer.exe\" \"%1\"");
}

std::string CCardGameApp::ReplayArgument(const std::string& line)
{
    std::string argument = line;
    std::replace(argument.begin(), argument.end(), '"', ' ');
    const size_t nFirst = argument.find_first_not_of(" \t");
    if (nFirst == std::string::npos)
        return {};
    // Blanks inside the path stay: "D:\my game.lxrep" in quotes becomes D:\my game.lxrep. The last
    // position exists because a first one was found.
    argument = argument.substr(nFirst, argument.find_last_not_of(" \t") - nFirst + 1);
    const size_t nEnding = std::char_traits<char>::length(kReplayEnding);
    // The ending is read off the argument: a quoted path still names a replay.
    if (argument.size() < nEnding || argument.compare(argument.size() - nEnding, nEnding, kReplayEnding) != 0)
        return {};
    return IsExistingFile(argument) ? argument : std::string();
}

void CCardGameApp::ParseReplayCommandLine()
{
    if (!ReplayArgument(GetCommandLineA()).empty())
        SetReplayMode(TRUE);
}

BOOL CCardGameApp::IsRejectKanPaiAsk() { return FALSE; }

int CCardGameApp::GetThrowWait() { return 20; }

int CCardGameApp::GetLevelRank() { return 0; }

int CCardGameApp::GetMaxCardCount() { return 64; }
