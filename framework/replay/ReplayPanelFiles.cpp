// The replay's place on disk and the file chooser.

#include <cstdio>

#include "engine/core/GameCore.h"
#include "engine/util/EngineFiles.h"
#include "framework/app/GameApp.h"
#include "framework/app/PathTitle.h"
#include "framework/replay/ReplayChooserWnd.h"
#include "framework/replay/ReplayPanel.h"
#include "net/HallHelpers.h"
#include "net/Log.h"
#include "platform/shell/FileChooser.h"
#include "platform/win/Clock.h"

std::string CReplayPanel::MakeReplayPath()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return {};
    const std::string strTitle = pApp->GetTitleForPaths();
    std::string strName = strTitle;
    if (pApp->IsMatch()) {
        const std::string strMatch = pApp->GetMatchName();
        strName = IsPlainPathComponent(strMatch.c_str()) ? strMatch : pApp->GetGameCodeName();
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char szFileTitle[320];
    std::snprintf(szFileTitle, sizeof szFileTitle, "%s_%d年%d月%d日%d时%d分%d秒", strName.c_str(), now.wYear,
                  now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);

    const std::string strHall = GetHallDir();
    const std::string strUserDir = strHall + "replays\\" + std::to_string(pApp->GetUserID()) + "\\";
    const std::string strFolder = strUserDir + strTitle + "\\";
    BuildDirectory(strFolder, TRUE);
    const std::string strUser = pApp->GetUserName(pApp->GetUserID());
    WriteWholeFile((strUserDir + "user.text").c_str(), strUser.data(), static_cast<DWORD>(strUser.size()));
    const std::string strIcons = strHall + "replays\\skins\\";
    BuildDirectory(strIcons, TRUE);
    const std::string strIcon = strIcons + "ico_" + strTitle + ".pps";
    if (!FileExists(strIcon.c_str()))
        SaveAsPps("GameIcon", strIcon.c_str());
    return strFolder + szFileTitle + ".lxrep";
}

void CReplayPanel::OpenFile()
{
    if (!m_pChooser)
        m_pChooser = std::make_unique<CReplayChooserWnd>(this);
    FileChooserRequest request;
    request.strFolder = MakeModulePath("replays\\");
    request.strFileName = "Replay Name";
    request.strFilterName = "Rep file(*.lxrep)";
    request.strPattern = "*.lxrep";
    if (!m_pChooser->Open() || !ChooseFileToOpen(m_pChooser->GetSafeHwnd(), WM_REPLAY_FILE_CHOSEN, request))
        LogPrintf("replay: the file chooser (zenity) could not be started");
}

void CReplayPanel::OnFileChosen(const std::string& strPath)
{
    // Outside the engine's frame: no frame runs in the middle of the playback's handlers.
    GameCore* pCore = GetCore();
    if (pCore)
        pCore->Lock();
    LoadFile(strPath.c_str());
    Draw();
    if (pCore)
        pCore->Unlock();
}
