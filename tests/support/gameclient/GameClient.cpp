// The client of the end-to-end tests: a framework application started by the stand-in
// lobby (room.ini's seat names it), run by the framework's start-up function. It connects
// to the stand-in game server, shows its frame window, takes the start-up block, enters the
// table, says one chat line and closes its window, all with the framework's own code (with
// $GAMECLIENT_STAY set it stays at the table instead; with $GAMECLIENT_DETAIL=<uid> it
// then asks the hall for that user's details). With $GAMECLIENT_SCRIPT it runs the
// framework's own scene and, once at the table, the script's steps (separated by ';'):
//   quit          the scene's close request (the close button's road)
//   close         WM_CLOSE to the main window (the window's own close)
//   reason:TEXT   types TEXT into the forced-exit box and presses its OK
//   ok            answers the last message box as its OK button would
//   silver:N      asks the input bar to bring the game silver to N (the quick-silver road)
//   panel         presses the system bar's safe-box button, which opens the quick-silver panel
//   preset:I      clicks the panel's item I
//   safebox       opens the safe box from the quick-silver panel's item and tells its balance
//   save:N, take:N  types N into the safe box's transfer dialog and presses its "确定"
//   pad:DIGITS    presses the keypad's keys that show the digits, then its "确定"
//   padclose      closes the keypad with its close button
//   amount        tells the save dialog's amount field
//   wait-silver:N handles messages until the own silver is N (10 s at most) and tells it
// $GAMECLIENT_SIDE_COLUMN gives the scene the framework's side column. It prints one line per event, each starting with
// "gameclient uid=<id>": the boxes and detail boards the scene shows and the chat lines among them. The packet keys are
// the file in $GAMECLIENT_KEYS (the server's test table).

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/richtext/RichEditBox.h"
#include "framework/app/GameApp.h"
#include "framework/app/RunGameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/notify/GameNotify.h"
#include "framework/panels/DepositDlg.h"
#include "framework/panels/DropCombo.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/NumKeyPadDlg.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/panels/SafeBoxDlg.h"
#include "framework/panels/SkinMenuItem.h"
#include "framework/panels/SkinPopupMenu.h"
#include "framework/panels/SystemLayer.h"
#include "framework/protocol/HallRecords.h"
#include "framework/scene/GameFrameWnd.h"
#include "net/PacketKeys.h"
#include "platform/win/Gbk.h"
#include "platform/win/Window.h"
#include "tests/framework/app/PlainGameData.h"
#include "tests/framework/scene/PlainScene.h"
#include "tests/framework/scene/RecordingScene.h"

namespace {

int g_nUser = 0;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::printf("gameclient uid=%d %s\n", g_nUser, GbkToUtf8Lossy(text).c_str());
    std::fflush(stdout);
}

// The recording scene that also says which boxes and boards it was asked for.
class CRecordingClientScene : public RecordingScene {
public:
    void ShowExitMessageBox(LPCSTR text, int seconds, DWORD style, LPCSTR face) override
    {
        Say("info box seconds=%d style=%#x face=%s text=%s", seconds, static_cast<unsigned>(style), face ? face : "",
            text ? text : "");
    }
    void ShowPlayerDetailEx(const PlayerRecord& record) override
    {
        Say("detail board of=%d silver=%d", record.nUserID, record.nSilver);
    }
    void PlacePlayerDetailAt(int nUserID, int, int) override { Say("detail placed of=%d", nUserID); }
};

// A text on one line of the output.
std::string OneLine(LPCSTR lpszText)
{
    std::string text = lpszText ? lpszText : "";
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// The framework's scene; its message boxes are told, and the last one's first answer kept.
class CClientScene : public PlainScene {
public:
    void ShowMessageBox(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                        DWORD dwStyle, LPCSTR lpszFace) override
    {
        Say("box text=%s style=0x%x face=%s", OneLine(lpszText).c_str(), static_cast<unsigned>(dwStyle),
            lpszFace ? lpszFace : "");
        m_lastFirst = pFirst ? *pFirst : ObjectEvent{};
        PlainScene::ShowMessageBox(lpszText, pFirst, pSecond, nSeconds, dwStyle, lpszFace);
    }
    // The framework's side column with $GAMECLIENT_SIDE_COLUMN (the safe-box steps need it).
    void CreateChildren() override
    {
        if (std::getenv("GAMECLIENT_SIDE_COLUMN"))
            SetSubSystem(new CSystemLayer);
    }
    CForceQuitBox* ForceQuitBox() const { return m_pForceQuitBox; }
    const ObjectEvent& LastFirstAnswer() const { return m_lastFirst; }

private:
    ObjectEvent m_lastFirst{};
};

class CClientConnection : public CGameConnection {
public:
    CClientConnection() : CGameConnection(nullptr, 0, 0, 0) {}
    ~CClientConnection() override { Close(); }
};

class CClientApp : public CGameApp {
public:
    CClientApp() : CGameApp("vkbr", 22378, 3, 1) { m_connection.SetHost(this); }
    int GetChairCount() override { return 5; }
    CGameConnection* GetConnection() override { return &m_connection; }
    CGameNotify* GetNotify() override { return &m_notify; }
    WindowObject* CreateGameFrame() override
    {
        if (!std::getenv("GAMECLIENT_SCRIPT"))
            return new CRecordingClientScene;
        return m_pScene = new CClientScene;
    }
    CGameData* GetGameData() override { return &m_data; }
    void AddChatText(LPCSTR lpszMarkup) override
    {
        Say("chat line %s", OneLine(lpszMarkup).c_str());
        CGameApp::AddChatText(lpszMarkup);
    }

    BOOL InitInstance() override
    {
        if (!CGameApp::InitInstance()) {
            g_nUser = GetUserID();
            Say("init failed");
            return FALSE;
        }
        g_nUser = GetUserID();
        Say("connected host=%s port=%d", GetServerHost(), GetServerPort());
        if (!CreateMainFrame()) {
            Say("frame failed");
            return FALSE;
        }
        Say("frame shown");
        return TRUE;
    }

    BOOL EnterGame() override
    {
        const BOOL bOk = CGameApp::EnterGame();
        Say("entered ok=%d table=%d chair=%d", bOk, GetTableNO(), GetChairNO());
        if (const char* pszDetail = std::getenv("GAMECLIENT_DETAIL"); bOk && pszDetail)
            Say("detail asked=%d",
                PostMessageA(GetHallWindow(), HALL_MSG_PLAYER_DETAIL, reinterpret_cast<WPARAM>(GetMainWindowForHall()),
                             std::atoi(pszDetail)));
        if (bOk && m_pScene) {
            RunScript(std::getenv("GAMECLIENT_SCRIPT"));
            return bOk;
        }
        if (!bOk || std::getenv("GAMECLIENT_STAY"))
            return bOk;
        Say("chat sent=%d", m_connection.SendChat("大家好"));
        PostMessageA(GetMainFrame()->GetSafeHwnd(), WM_CLOSE, 0, 0);
        return TRUE;
    }

private:
    void RunScript(const std::string& script)
    {
        std::istringstream steps(script);
        std::string step;
        while (std::getline(steps, step, ';')) {
            Say("step %s", step.c_str());
            if (step == "quit") {
                m_pScene->RequestQuit();
            } else if (step == "close") {
                SendMessageA(GetMainFrame()->GetSafeHwnd(), WM_CLOSE, 0, 0);
            } else if (step.rfind("reason:", 0) == 0) {
                CForceQuitBox* pBox = m_pScene->ForceQuitBox();
                if (!pBox || !pBox->GetReasonBox()) {
                    Say("no forced-exit box");
                    continue;
                }
                pBox->GetReasonBox()->AddText(step.substr(7).c_str());
                m_pScene->SendEvent(ObjectEvent{pBox->GetId(), EVENT_INFO_BOX_OK, 0, 0});
                Say("forced-exit requests=%d", m_data.GetForceQuitCount());
            } else if (step == "ok") {
                m_pScene->SendEvent(m_pScene->LastFirstAnswer());
            } else {
                RunSafeBoxStep(step);
            }
            if (m_pScene->ForceQuitBox())
                Say("forced-exit box shown");
        }
        Say("script done");
    }

    int OwnSilver()
    {
        const PlayerRecord* pOwn = GetPlayer(GetChairNO());
        return pOwn ? pOwn->nSilver : 0;
    }
    static int Number(const std::string& step) { return std::atoi(step.substr(step.find(':') + 1).c_str()); }

    void RunSafeBoxStep(const std::string& step)
    {
        auto* pBar = dynamic_cast<CInputBar*>(m_pScene->FindObjectByName(INPUT_BAR_NAME));
        if (!pBar) {
            Say("no input bar");
            return;
        }
        CSafeBoxDlg* pBox = pBar->GetSafeBoxDialog();
        CNumKeyPadDlg* pPad = pBar->GetKeyPad();
        if (step.rfind("silver:", 0) == 0) {
            pBar->OnEvent(ObjectEvent{0, EVENT_BAR_SILVER_TARGET, static_cast<EngineParam>(Number(step)), 0});
            Say("keypad shown=%d", pBar->GetKeyPad() && pBar->GetKeyPad()->IsShown() ? 1 : 0);
        } else if (step == "panel") {
            if (GameObject* pLayer = GetSubSystem())
                pLayer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_QUICK_SILVER, 0, 0});
            Say("panel shown=%d", pBar->GetQuickSilverPanel() && pBar->GetQuickSilverPanel()->IsShown() ? 1 : 0);
        } else if (step.rfind("preset:", 0) == 0 && pBar->GetQuickSilverPanel()) {
            if (CSkinMenuItem* pItem = pBar->GetQuickSilverPanel()->GetItem(Number(step))) {
                Say("preset %s", pItem->GetText().c_str());
                pItem->OnClick();
            }
            Say("keypad shown=%d", pBar->GetKeyPad() && pBar->GetKeyPad()->IsShown() ? 1 : 0);
        } else if (step == "safebox") {
            pBar->OnEvent(ObjectEvent{0, EVENT_BAR_OPEN_SAFE_BOX, 0, 0});
            pBox = pBar->GetSafeBoxDialog();
            Say("safe box shown=%d balance=%d", pBox && pBox->IsShown() ? 1 : 0, pBox ? pBox->GetBalance() : -1);
        } else if ((step.rfind("save:", 0) == 0 || step.rfind("take:", 0) == 0) && pBox) {
            const bool bSave = step[0] == 's';
            pBox->OnEvent(ObjectEvent{0, bSave ? EVENT_SAFE_BOX_SAVE : EVENT_SAFE_BOX_TAKE, 0, 0});
            CDepositDlg* pDialog = bSave ? static_cast<CDepositDlg*>(pBox->GetSaveDialog()) : pBox->GetTakeDialog();
            pDialog->GetAmountBox()->Clear();
            pDialog->GetAmountBox()->SetText(std::to_string(Number(step)).c_str());
            pDialog->OnEvent(ObjectEvent{0, bSave ? 80000007u : 80000010u, 0, 0});
            Say("keypad shown=%d", pBar->GetKeyPad() && pBar->GetKeyPad()->IsShown() ? 1 : 0);
        } else if (step.rfind("pad:", 0) == 0 && pPad) {
            for (char c : step.substr(4))
                for (int key = 0; key < 10; ++key)
                    if (pPad->GetDigitOnKey(key) == c - '0')
                        pPad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_DIGIT, static_cast<EngineParam>(key), 0});
            pPad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_SUBMIT, 0, 0});
            Say("keypad shown=%d wiped=%d", pPad->IsShown() ? 1 : 0, pPad->IsEntryWiped() && !pPad->GetResult());
        } else if (step == "padclose" && pPad) {
            pPad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_CLOSE, 0, 0});
        } else if (step == "amount" && pBox && pBox->GetSaveDialog()) {
            Say("save amount=%s", pBox->GetSaveDialog()->GetAmountBox()->GetText().c_str());
        } else if (step.rfind("wait-silver:", 0) == 0) {
            for (int i = 0; i < 200 && OwnSilver() != Number(step); ++i) {
                MSG msg;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageA(&msg);
                if (OwnSilver() != Number(step))
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            }
            Say("silver=%d balance=%d", OwnSilver(), pBox ? pBox->GetBalance() : -1);
        } else {
            Say("step not run: %s", step.c_str());
        }
    }

    CClientConnection m_connection;
    CGameNotify m_notify;
    CClientScene* m_pScene = nullptr;
    PlainGameData m_data;
};

CGameApp* MakeApp() { return new CClientApp; }

} // namespace

int main()
{
    const char* pszKeys = std::getenv("GAMECLIENT_KEYS");
    if (!pszKeys || !LoadPacketKeyTable(pszKeys)) {
        Say("no packet keys");
        return 3;
    }
    const int nCode = RunGameApp(&MakeApp);
    Say("exit code=%d", nCode);
    return nCode;
}
