// The gallery: every box, board, dialog, menu and picker of the client opened one after the
// other on a real X screen at two sizes, filled with the longest texts and the biggest
// numbers, each written as a PNG into <build>/gallery/ for a person to look at, and each
// checked on the object tree and on the screen: its shown parts lie inside it (but for the
// overhangs named here), no two of its texts draw over each other, it hides what lies under
// it, and after it closes the keyboard focus is back in the game window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cardtable/game/GameSetBoard.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "cardtable/protocol/GameRecords.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/ScrollBar.h"
#include "engine/richtext/RichTextBox.h"
#include "framework/panels/ChatBox.h"
#include "framework/panels/ChatView.h"
#include "framework/panels/DepositDlg.h"
#include "framework/panels/DropCombo.h"
#include "framework/panels/FramedField.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/NumKeyPadDlg.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/panels/SafeBoxDlg.h"
#include "framework/panels/SceneHost.h"
#include "framework/panels/SetDepositDlg.h"
#include "framework/panels/SkinPopupMenu.h"
#include "framework/panels/SystemLayer.h"
#include "framework/panels/UserListBar.h"
#include "framework/panels/UserListBlock.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/NotifyIds.h"
#include "framework/protocol/ReplyBodies.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/TableNotices.h"
#include "framework/protocol/TextField.h"
#include "framework/replay/ReplayPanel.h"
#include "framework/scene/GameFrame.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/Input.h"
#include "tests/cardtable/game/TableFlowKit.h"
#include "tests/support/DealRecord.h"
#include "tests/support/PngFile.h"
#include "tests/support/XTestScreen.h"
#include "tests/support/engine/DrawnTexts.h"

namespace {

namespace fs = std::filesystem;
using flowtest::FlowApp;

// The longest texts the records hold: a 31-byte name (32 with its end), a two-line message.
const std::string kLongName = "国国国国国国国国国国国国国国国W";
const std::string kTwoLines = "确定要从【五人牌】划出【2147483647两】银子到保险箱?这是第二行的文字，看看它是否折行。";

// Chat lines as long as a bubble holds: one with a face (its line is 48 pixels high, so a second
// one would fall below the bubble), one of text wrapped over its lines with a big number.
const std::string kBubbleFace = "#嗯哈打得好！\r\n";
const std::string kBubbleLine = "快点出牌啊，我等到花儿都谢了！输了2147483647两也不怕。\r\n";

// Pictures whose parts stand out of their box on purpose.
const std::set<std::string> kOverhangs = {};

// The X window with the keyboard focus, by its id; empty for none. (Without a window manager
// every window stands at 0,0: only the id tells them apart.)
std::string FocusedWindow()
{
    FILE* pipe = popen("xdotool getwindowfocus 2>/dev/null", "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[64];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

RECT RectOf(GameObject* p)
{
    return RECT{LONG(p->GetLeft()), LONG(p->GetTop()), LONG(p->GetRight()), LONG(p->GetBottom())};
}

// The ground of the input field that the object is part of (the object itself, or an owner of
// it, is the field's ground), or none. A field's frame, face and text lie one on the other.
GameObject* FieldGroundOf(GameObject* p)
{
    for (GameObject* o = p; o; o = o->GetOwner())
        for (GameObject* f : p->GetModule()->GetObjects())
            if (auto* pField = dynamic_cast<CFramedField*>(f); pField && pField->GetTarget() == o)
                return o;
    return nullptr;
}

std::string Described(GameObject* p)
{
    return std::to_string(int(p->GetWidth())) + "x" + std::to_string(int(p->GetHeight())) + " at " +
           std::to_string(int(p->GetLeft())) + "," + std::to_string(int(p->GetTop()));
}

bool Inside(const RECT& inner, const RECT& outer, int slack)
{
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack && inner.right <= outer.right + slack &&
           inner.bottom <= outer.bottom + slack;
}

// Every registered object below the box through its owners.
std::vector<GameObject*> PartsOf(GameObject* pBox)
{
    std::vector<GameObject*> parts;
    for (GameObject* p : pBox->GetModule()->GetObjects()) {
        for (GameObject* o = p->GetOwner(); o; o = o->GetOwner())
            if (o == pBox || (dynamic_cast<Control*>(pBox) && o == static_cast<Control*>(pBox)->GetTarget())) {
                parts.push_back(p);
                break;
            }
    }
    return parts;
}

bool Ink(CanvasObject* c, int x, int y)
{
    return c->GetPixelAlpha(x, y) > 0 &&
           (c->GetKeyColor() == NO_COLOR_KEY || c->GetPixelColor(x, y) != c->GetKeyColor());
}

// A pixel where two canvases of the box both draw something, as "x,y", or empty.
std::string InkOverlap(CanvasObject* a, CanvasObject* b)
{
    const RECT ra = RectOf(a), rb = RectOf(b);
    const LONG l = std::max(ra.left, rb.left), t = std::max(ra.top, rb.top);
    const LONG r = std::min(ra.right, rb.right), btm = std::min(ra.bottom, rb.bottom);
    for (LONG y = t; y < btm; ++y)
        for (LONG x = l; x < r; ++x)
            if (Ink(a, x - ra.left, y - ra.top) && Ink(b, x - rb.left, y - rb.top))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

// The shown objects without an owner: what is on screen before a call or a click.
std::set<DWORD> ShownNow(UIObject* pScene)
{
    std::set<DWORD> shown;
    for (GameObject* p : pScene->GetModule()->GetObjects())
        if (p->IsShown() && !p->GetOwner())
            shown.insert(p->GetId());
    return shown;
}

// The biggest of them that was not shown before: what the call or the click opened.
GameObject* Opened(UIObject* pScene, const std::set<DWORD>& before)
{
    GameObject* pFound = nullptr;
    for (GameObject* p : pScene->GetModule()->GetObjects())
        if (p->IsShown() && !p->GetOwner() && !before.count(p->GetId()) &&
            (!pFound || p->GetWidth() * p->GetHeight() > pFound->GetWidth() * pFound->GetHeight()))
            pFound = p;
    return pFound;
}

// Shown, with its owners, and at least partly on the screen.
bool ShownOnScreen(GameObject* p)
{
    for (GameObject* o = p; o; o = o->GetOwner())
        if (!o->IsShown())
            return false;
    return p->GetRight() > 0 && p->GetBottom() > 0 && p->GetWidth() > 0 && p->GetHeight() > 0;
}

// What is wrong with the texts drawn in the canvas, one fault a line; empty when nothing. A
// rich text's canvas is not read: its redraw copies the lines it drew before as pixels, which
// the drawn texts do not follow.
std::string TextFaults(const DrawnTexts& drawn, CanvasObject* c)
{
    for (GameObject* o = c->GetOwner(); o; o = o->GetOwner())
        if (auto* pRich = dynamic_cast<RichTextBox*>(o); pRich && pRich->GetTextCanvas() == c)
            return {};
    return drawn.FaultsOf(c->GetId(), c->GetCanvasWidth(), c->GetCanvasHeight());
}

class Gallery {
public:
    Gallery(XTestScreen& screen, FlowApp& app, const DrawnTexts& drawn, int width, int height)
        : m_screen(screen), m_app(app), m_drawn(drawn),
          m_size(std::to_string(width) + "x" + std::to_string(height)), m_screenRect{0, 0, width, height}
    {
        m_dir = fs::path(QRW_BIN_DIR).parent_path() / "gallery";
        fs::create_directories(m_dir);
    }

    // Draws, checks and writes one box; `what` names its picture. The box is closed by
    // `close` (hide, or its own answer) before the focus check.
    void Show(const std::string& what, GameObject* pBox, const std::function<void()>& close)
    {
        SCOPED_TRACE(what + " at " + m_size);
        ASSERT_NE(pBox, nullptr);
        Pump();
        ASSERT_TRUE(pBox->IsShown());
        const RECT box = RectOf(pBox);
        EXPECT_TRUE(Inside(box, m_screenRect, 0)) << "the box stands off the screen at " << box.left << "," << box.top;
        Write(what, box);
        CheckParts(what, pBox, box);
        CheckOpaque(pBox, box);
        close();
        Pump();
        EXPECT_EQ(FocusedWindow(), m_mainWindow) << "the keyboard focus left the game window";
    }

    // The whole screen as it stands, and the texts of every canvas shown on it checked.
    void Picture(const std::string& what)
    {
        SCOPED_TRACE(what + " at " + m_size);
        Pump();
        Write(what, RECT{0, 0, 100000, 100000});
        for (GameObject* p : m_app.GetFrameScene()->GetModule()->GetObjects())
            if (auto* c = dynamic_cast<CanvasObject*>(p); c && ShownOnScreen(c)) {
                EXPECT_EQ(TextFaults(m_drawn, c), "") << "in the canvas " << Described(c);
            }
    }

    // The screen around one object.
    void PictureOf(const std::string& what, GameObject* pObject)
    {
        Pump();
        Write(what, RectOf(pObject));
    }

    // The focus reaches the X server some time after SetFocus: waits for it (at most 10 s).
    void NoteMainWindow()
    {
        for (int tries = 0; tries < 500 && (m_mainWindow = FocusedWindow()).empty(); ++tries)
            Sleep(20);
        ASSERT_FALSE(m_mainWindow.empty()) << "the game window never took the keyboard focus";
    }

    // A real click on the middle of the object, then what it opened.
    GameObject* Click(UIObject* pScene, GameObject* pTarget)
    {
        return ClickAt(pScene, int(pTarget->GetX()), int(pTarget->GetY()), 1);
    }

    // A real click of a mouse button at a point, then what it opened.
    GameObject* ClickAt(UIObject* pScene, int x, int y, int nButton)
    {
        const std::set<DWORD> before = ShownNow(pScene);
        EXPECT_TRUE(m_screen.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                                     std::to_string(nButton)));
        GameObject* pOpened = nullptr;
        for (int i = 0; i < 50 && !pOpened; ++i) {
            Pump();
            pOpened = Opened(pScene, before);
        }
        // The pointer leaves, so no tool tip stays over the next picture.
        m_screen.Xdotool("mousemove 0 0");
        Pump();
        return pOpened;
    }

private:
    static void Pump() { flowtest::Advance(60); }

    void CheckParts(const std::string& what, GameObject* pBox, const RECT& box)
    {
        // Its canvases' own texts: each inside its canvas, on its own lines, whole.
        std::vector<CanvasObject*> canvases;
        if (auto* c = dynamic_cast<CanvasObject*>(pBox))
            canvases.push_back(c);
        if (auto* pControl = dynamic_cast<Control*>(pBox))
            if (auto* c = dynamic_cast<CanvasObject*>(pControl->GetTarget()))
                canvases.push_back(c);
        for (GameObject* p : PartsOf(pBox))
            if (auto* c = dynamic_cast<CanvasObject*>(p); c && c->IsShown())
                canvases.push_back(c);
        for (CanvasObject* c : canvases)
            EXPECT_EQ(TextFaults(m_drawn, c), "") << "in the canvas " << Described(c);
        std::vector<CanvasObject*> texts;
        for (GameObject* p : PartsOf(pBox)) {
            if (!p->IsShown() || p->GetWidth() <= 0 || p->GetHeight() <= 0)
                continue;
            if (!kOverhangs.count(what)) {
                EXPECT_TRUE(Inside(RectOf(p), box, 1))
                    << "a part at " << p->GetLeft() << "," << p->GetTop() << " " << p->GetWidth() << "x"
                    << p->GetHeight() << " stands out of the box at " << box.left << "," << box.top << " "
                    << box.right - box.left << "x" << box.bottom - box.top;
            }
            auto* c = dynamic_cast<CanvasObject*>(p);
            // The frame canvas is the box's ground, not one of its texts.
            if (c && !(dynamic_cast<Control*>(pBox) && c == static_cast<Control*>(pBox)->GetTarget()))
                texts.push_back(c);
        }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (!FieldGroundOf(texts[i]) || FieldGroundOf(texts[i]) != FieldGroundOf(texts[j])) {
                    EXPECT_EQ(InkOverlap(texts[i], texts[j]), "")
                        << "two texts of the box draw over each other: " << Described(texts[i]) << " and "
                        << Described(texts[j]);
                }
    }

    // Drawn over two different grounds, the box's middle looks the same: nothing shows through.
    void CheckOpaque(GameObject* pBox, const RECT& box)
    {
        RECT inner{box.left + 8, box.top + 30, box.right - 8, box.bottom - 8};
        if (inner.right <= inner.left || inner.bottom <= inner.top)
            return;
        CanvasObject* pGround =
            pBox->GetModule()->CreateCanvas(box.right - box.left, box.bottom - box.top, NO_COLOR_KEY, nullptr);
        ASSERT_NE(pGround, nullptr);
        pGround->MoveTo(pBox->GetX(), pBox->GetY());
        // On the box's own layer, just below it.
        if (pBox->GetLayer() == LAYER_TOP)
            pGround->BringToTop();
        else
            pGround->SetLayer(pBox->GetLayer());
        pGround->SetDepth(pBox->GetDepth() - 0.5);
        std::vector<std::optional<XScreenshot>> shots;
        for (COLORREF ground : {COLORREF(0x0000FF), COLORREF(0xFF0000)}) {
            pGround->SetColor(ground, 1.0);
            pGround->DrawRect(0, 0, int(pGround->GetWidth()) - 1, int(pGround->GetHeight()) - 1, TRUE, 1);
            pGround->Show();
            pGround->Refresh();
            Pump();
            shots.push_back(m_screen.Shot());
        }
        pGround->Hide();
        pGround->Refresh();
        ASSERT_TRUE(shots[0] && shots[1]);
        int nDiffer = 0;
        for (LONG y = inner.top; y < inner.bottom; y += 2)
            for (LONG x = inner.left; x < inner.right; x += 2)
                nDiffer += shots[0]->Rgb(x, y) != shots[1]->Rgb(x, y);
        EXPECT_EQ(nDiffer, 0) << "the ground shows through the box";
    }

    void Write(const std::string& what, const RECT& r)
    {
        Pump();
        const std::optional<XScreenshot> shot = m_screen.Shot();
        ASSERT_TRUE(shot);
        const std::string file = m_size + "-" + what + ".png";
        EXPECT_TRUE(WritePng(*shot, (m_dir / file).string(), r.left - 30, r.top - 30, r.right + 30, r.bottom + 30));
    }

    XTestScreen& m_screen;
    FlowApp& m_app;
    const DrawnTexts& m_drawn;
    std::string m_size;
    RECT m_screenRect;
    fs::path m_dir;
    std::string m_mainWindow;
};

// The safe box opens with the biggest balance; every other request succeeds with no reply.
class GalleryConnection : public flowtest::CapturingConnection {
public:
    BOOL ProcessRequest(std::string& strError, DWORD dwRequestId, DWORD* pnLength, void* pBody, DWORD* pdwReplyCode,
                        BYTE** ppReply, int nWait) override
    {
        CapturingConnection::ProcessRequest(strError, dwRequestId, pnLength, pBody, pdwReplyCode, ppReply, nWait);
        if (dwRequestId == REQ_QUERY_SAFEBOX && pnLength && ppReply) {
            SafeBoxRecord record{};
            record.nBalance = 2147483647;
            *ppReply = new BYTE[sizeof record];
            std::memcpy(*ppReply, &record, sizeof record);
            *pnLength = sizeof record;
        }
        return TRUE;
    }
};

class GalleryApp : public FlowApp {
public:
    GalleryApp() { gallery.SetHost(this); }
    CGameConnection* GetConnection() override { return &gallery; }
    // A silver room whose silver moves: every box of the safe box is there.
    BOOL CanTransferSilver() override { return TRUE; }
    GalleryConnection gallery;
};

class GalleryXvfb : public tabletest::TableFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

void Seat(FlowApp& app)
{
    for (int c = 0; c < 5; ++c) {
        PlayerRecord* pPlayer = app.GetPlayer(c);
        pPlayer->nUserID = 100 + c;
        pPlayer->nChairNO = c;
        pPlayer->nSilver = 2147483647;
        SetFieldText(pPlayer->szUserName, kLongName);
        SetFieldText(pPlayer->szLevelName, "大师大师大师大师");
        pPlayer->nScore = -2147483647;
        // Together past an int: the rates add them in 64 bits.
        pPlayer->nWins = pPlayer->nLosses = pPlayer->nDraws = 2147483647;
    }
}

TEST_P(GalleryXvfb, EveryBoxDrawnWholeOverTheTable)
{
    const auto [width, height] = GetParam();
    XTestScreen screen({.screenshots = true, .pointer = true});
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(width, height)) << "Xvfb did not start";
    X11LeaksIgnored leaksIgnored;
    EXPECT_EQ(0, RunEngineUi([&] {
                  qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
                  // Every text and picture drawn from the start, for the checks.
                  DrawnTexts drawn;
                  GalleryApp app;
                  app.SetRoomOptions(ROOM_OPTION_SILVER);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  app.SetReplayMode(FALSE);
                  app.SetTableChairs(5);
                  Seat(app);
                  auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
                  ASSERT_NE(view, nullptr);
                  view->RefreshBoards();
                  // The table plays live here: the replay board of the offline start goes.
                  if (CReplayPanel* pReplay = view->GetRecorder()) {
                      pReplay->Hide();
                      pReplay->Refresh();
                  }
                  SetFocus(app.Hwnd());
                  Gallery gallery(screen, app, drawn, width, height);
                  flowtest::Advance(200);
                  gallery.NoteMainWindow();
                  gallery.Picture("table-idle");
                  CGameFrame* pScene = app.GetFrameScene();
                  ASSERT_NE(pScene, nullptr);
                  auto newest = [&]() -> GameObject* {
                      GameObject* pFound = nullptr;
                      for (GameObject* p : pScene->GetModule()->GetObjects())
                          if (dynamic_cast<CSystemInfoBox*>(p))
                              pFound = p;
                      return pFound;
                  };
                  auto answer = [&](GameObject* pBox) {
                      return [pBox] { static_cast<CSystemInfoBox*>(pBox)->OnCancel(); };
                  };

                  // Message boxes: one and two answers with a count-down and a face, two lines.
                  pScene->ShowMessageBox(kTwoLines.c_str(), nullptr, nullptr, 10, 0x35, "pqf打牌");
                  GameObject* pBox = newest();
                  gallery.Show("message-box-question", pBox, answer(pBox));
                  pScene->ShowMessageBox("银子已经存入保险箱！", nullptr, nullptr, 10, 0x30, "pqf打牌");
                  pBox = newest();
                  gallery.Show("message-box-notice", pBox, answer(pBox));
                  // The lost connection's box: a blank line between its two lines.
                  pScene->ShowMessageBox("断线了！请尽快重入房间续玩。\r\n\r\n您的位置【新手房_欢迎光临新手房】。",
                                         nullptr, nullptr, 30, 0x31, "pqf大哭");
                  pBox = newest();
                  gallery.Show("message-box-lost", pBox, answer(pBox));
                  pScene->ShowLinkBox(kTwoLines.c_str(), "http://127.0.0.1:1/result.html", 0, 0, 0x31, "pqf疑问",
                                      "查看成绩", "退出");
                  pBox = newest();
                  // Either answer of the link box would close the window: it goes unanswered.
                  gallery.Show("link-box", pBox, [&, pBox] { pScene->DeleteObject(pBox, TRUE); });

                  // Request boxes: the longest asker name and a long reason.
                  auto* pWatch = new CWatchRequestBox;
                  pScene->AddToScene(pWatch);
                  pWatch->Show(kLongName.c_str(), "Character0Type0", nullptr, nullptr);
                  pScene->PopupBoard(pWatch);
                  flowtest::Advance(1500); // it slides in
                  gallery.Show("watch-request", pWatch, answer(pWatch));
                  auto* pLeave = new CLeaveRequestBox;
                  pScene->AddToScene(pLeave);
                  pLeave->Show(kLongName.c_str(), kTwoLines.c_str(), "Character0Type0", nullptr, nullptr, 30);
                  pScene->PopupBoard(pLeave);
                  flowtest::Advance(1500);
                  gallery.Show("leave-request", pLeave, answer(pLeave));
                  pScene->ShowForceQuitBoard();
                  pBox = newest();
                  gallery.Show("force-quit", pBox, answer(pBox));

                  // The game's settings board.
                  CGameSetBoard* pSettings = view->GetSettingsBoard();
                  pSettings->Show();
                  pSettings->Refresh();
                  gallery.Show("settings-board", pSettings, [pSettings] {
                      pSettings->Hide();
                      pSettings->Refresh();
                  });

                  // The safe box and its transfer dialogs.
                  auto* pInput = dynamic_cast<CInputBar*>(pScene->FindObjectByName("InputBar"));
                  ASSERT_NE(pInput, nullptr);
                  pInput->OpenSafeBox();
                  CSafeBoxDlg* pSafe = pInput->GetSafeBoxDialog();
                  ASSERT_NE(pSafe, nullptr);
                  pSafe->SetBalance(2147483647);
                  pSafe->DrawClient();
                  gallery.Show("safe-box", pSafe, [] {});
                  pSafe->OnEvent(ObjectEvent{0, EVENT_SAFE_BOX_SAVE, 0, 0});
                  CDepositDlg* pSave = pSafe->GetSaveDialog();
                  gallery.Show("safe-box-save", pSave, [pSave] { pSave->Close(); });
                  pSafe->OnEvent(ObjectEvent{0, EVENT_SAFE_BOX_TAKE, 0, 0});
                  CDepositDlg* pTake = pSafe->GetTakeDialog();
                  gallery.Show("safe-box-take", pTake, [pTake] { pTake->Close(); });
                  pInput->ShowPasswordPad(TRUE, 1234, 0);
                  GameObject* pPad = pInput->GetKeyPad();
                  gallery.Show("keypad", pPad, [pInput] { pInput->ShowPasswordPad(FALSE, 0, 0); });
                  pSafe->Hide();
                  pSafe->Refresh();

                  // The quick-silver panel and the face picker of the input bar, the quick
                  // phrases and the rules panel: opened by a real click.
                  auto* pLayer = dynamic_cast<CSystemLayer*>(pScene->FindObjectByName("SubSystem"));
                  ASSERT_NE(pLayer, nullptr);
                  pLayer->OpenQuickSilver();
                  CSkinPopupMenu* pSilver = pInput->GetQuickSilverPanel();
                  gallery.Show("quick-silver", pSilver, [pInput] { pInput->ShowQuickSilverPanel(FALSE); });
                  pInput->OpenQuickSilverSettings();
                  CSetDepositDlg* pPresets = pInput->GetPresetDialog();
                  gallery.Show("quick-silver-settings", pPresets, [pPresets] { pPresets->Close(); });
                  GameObject* pFaces = gallery.Click(pScene, pScene->FindObjectByName("系统栏表情按钮"));
                  gallery.Show("face-picker", pFaces, [pLayer] { pLayer->ShowFacePicker(); });
                  GameObject* pPhrases = gallery.Click(pScene, pInput->GetQuickChatButton());
                  gallery.Show("quick-phrases", pPhrases, [pPhrases] {
                      pPhrases->Hide();
                      pPhrases->Refresh();
                  });
                  // The voice box, as its button opens and closes it.
                  const ObjectEvent voiceButton{view->GetId(), VKBR_EVENT_VOICE_BUTTON, 0, 0};
                  view->OnEvent(voiceButton);
                  GameObject* pVoices = view->GetVoiceBox();
                  gallery.Show("voice-box", pVoices, [&] { view->OnEvent(voiceButton); });
                  GameObject* pRules = gallery.Click(pScene, view->GetRulesButton());
                  gallery.Show("rules-panel", pRules, [&, pRules] { gallery.Click(pScene, view->GetRulesButton()); });

                  // The scene's own boards.
                  std::set<DWORD> before = ShownNow(pScene);
                  pScene->ShowNoticeBoard(kTwoLines.c_str(), 0xffffff, 16);
                  GameObject* pNotice = Opened(pScene, before);
                  gallery.Show("notice-board", pNotice, [pNotice] {
                      pNotice->Hide();
                      pNotice->Refresh();
                  });
                  before = ShownNow(pScene);
                  pScene->ShowSureQuitBoard();
                  GameObject* pQuit = Opened(pScene, before);
                  gallery.Show("sure-quit", pQuit, [pQuit] {
                      pQuit->Hide();
                      pQuit->Refresh();
                  });

                  // The user list: a right click on a player's row opens its menu; the details
                  // of that player.
                  auto* pUsers = dynamic_cast<CUserListBar*>(pScene->FindObjectByName(USER_LIST_BAR_NAME));
                  ASSERT_NE(pUsers, nullptr);
                  pLayer->OnEvent(ObjectEvent{0, EVENT_SIDE_USERS_CHANGED, 0, 0});
                  CUserListBlock* pBlock = pUsers->GetBlock();
                  ASSERT_NE(pBlock, nullptr);
                  ASSERT_GT(pBlock->GetRowCount(), 1);
                  const int nRowX = int(pBlock->GetTarget()->GetLeft()) + 40;
                  const int nRowY = int(pBlock->GetTarget()->GetTop()) + pBlock->GetRowHeight() * 3 / 2;
                  GameObject* pMenu = gallery.ClickAt(pScene, nRowX, nRowY, 3);
                  gallery.Show("user-list-menu", pMenu, [pBlock] { pBlock->ShowMenu(FALSE, 0, 0); });
                  before = ShownNow(pScene);
                  pScene->ShowPlayerDetailEx(*app.GetPlayer(1));
                  pScene->PlacePlayerDetailAt(app.GetPlayer(1)->nUserID, nRowX, nRowY);
                  GameObject* pDetail = Opened(pScene, before);
                  gallery.Show("player-detail", pDetail, [pDetail] {
                      pDetail->Hide();
                      pDetail->Refresh();
                  });

                  // The match's result board with the biggest numbers and the longest award
                  // name; the shade over the table under it is no part of it.
                  MatchResultRecord result{};
                  result.nUserID = app.GetPlayer(0)->nUserID;
                  result.nPlace = 2147483647;
                  result.nRankPoints = result.nTickets = result.nSilver = 2147483647;
                  result.nAwardID = 1;
                  std::memset(result.szAwardName, 0, sizeof result.szAwardName);
                  for (size_t i = 0; i + 2 < sizeof result.szAwardName; i += kLongName.size())
                      std::memcpy(result.szAwardName + i, kLongName.data(),
                                  std::min(kLongName.size(), sizeof result.szAwardName - 1 - i) & ~size_t(1));
                  before = ShownNow(pScene);
                  pScene->ShowMatchResult(reinterpret_cast<const BYTE*>(&result), sizeof result);
                  GameObject* pMatchResult = nullptr;
                  for (GameObject* p : pScene->GetModule()->GetObjects())
                      if (p->IsShown() && !p->GetOwner() && !before.count(p->GetId()))
                          for (const ChildLink& link : p->GetChildLinks())
                              if (dynamic_cast<Button*>(link.pChild))
                                  pMatchResult = p;
                  ASSERT_NE(pMatchResult, nullptr);
                  // The place line draws neither past the board's edges nor over the face
                  // picture's frame: there the board is its bare picture (the face aside).
                  auto* pBoard = dynamic_cast<CanvasObject*>(pMatchResult);
                  ASSERT_NE(pBoard, nullptr);
                  const int nBoardW = pBoard->GetCanvasWidth(), nBoardH = pBoard->GetCanvasHeight();
                  CanvasObject* pBare = pScene->CreateCanvas(nBoardW, nBoardH, 0xff00ff);
                  ASSERT_NE(pBare, nullptr);
                  const ImageRef back = pScene->GetImageRef("MatchResultDlg", 0);
                  pBare->DrawImage(&back, 0, 0, 0, 0, 0.0, 1.0);
                  constexpr int kFaceAt = 15, kFaceEnd = 15 + 48, kEdge = 4, kFrameEnd = kFaceEnd + 6;
                  int nDrawnOver = 0;
                  for (int y = 0; y < nBoardH; ++y)
                      for (int x = 0; x < nBoardW; ++x) {
                          const bool bEdge = x < kEdge || y < kEdge || x >= nBoardW - kEdge || y >= nBoardH - kEdge;
                          const bool bFace = x >= kFaceAt && x < kFaceEnd && y >= kFaceAt && y < kFaceEnd;
                          const bool bFaceFrame = x < kFrameEnd && y < kFrameEnd && !bFace;
                          if ((bEdge || bFaceFrame) && (pBoard->GetPixelColor(x, y) != pBare->GetPixelColor(x, y) ||
                                                        pBoard->GetPixelAlpha(x, y) != pBare->GetPixelAlpha(x, y)))
                              ++nDrawnOver;
                      }
                  EXPECT_EQ(nDrawnOver, 0) << "the place line draws past the board's edge or over the face's frame";
                  gallery.Show("match-result", pMatchResult, [pScene] { pScene->HideMatchResult(); });

                  // The chat box full of lines: its scroll bar's track and thumb are drawn
                  // whole along their length, with no rows left bare between their ends.
                  auto* pChat = dynamic_cast<CChatBox*>(pScene->FindObjectByName(CHAT_BOX_NAME));
                  ASSERT_NE(pChat, nullptr);
                  for (int i = 0; i < 60; ++i)
                      pChat->AddText(("第" + std::to_string(i) + "行：" + kLongName + "\r\n").c_str());
                  gallery.PictureOf("chat-many-lines", pChat);
                  ScrollBar* pBar = pChat->GetView()->GetVerticalBar();
                  ASSERT_NE(pBar, nullptr);
                  for (CanvasObject* pPart : {pBar->GetTrack(), pBar->GetThumb()}) {
                      ASSERT_NE(pPart, nullptr);
                      ASSERT_TRUE(pPart->IsShown());
                      // Down the middle column, between the first and the last drawn row.
                      const int x = int(pPart->GetWidth()) / 2;
                      std::vector<int> drawn;
                      for (int y = 0; y < int(pPart->GetHeight()); ++y)
                          if (pPart->GetPixelAlpha(x, y) > 0)
                              drawn.push_back(y);
                      ASSERT_FALSE(drawn.empty());
                      EXPECT_EQ(int(drawn.size()), drawn.back() - drawn.front() + 1)
                          << "rows of the scroll bar's " << (pPart == pBar->GetThumb() ? "thumb" : "track") << " "
                          << pPart->GetHeight() << " high left bare";
                  }

                  // The table in play with the longest names and the biggest numbers, as the
                  // server drives it: each text inside its plate, box or column, none over
                  // another or over a face, numbers whole.
                  std::vector<int32_t> cards(VKBR_BANKER_CARDS);
                  std::iota(cards.begin(), cards.end(), 10);
                  flowtest::Notify(app, NOTIFY_GAME_START, DealRecord(0, cards));
                  flowtest::Advance(6000);
                  gallery.Picture("long-names-dealt");
                  CallRecord ask{};
                  ask.nType = CALL_ASK;
                  ask.nChair = 0;
                  flowtest::Notify(app, GR_CALL_PASS, ask);
                  flowtest::Advance(500);
                  gallery.Picture("long-names-call");
                  // The next chair calls the player as its ally with three copies of a card he
                  // holds the fourth of: the called cards shown, then his 明打 and 暗打.
                  CallRecord called{};
                  called.nType = CALL_ALLY;
                  called.nChair = 1;
                  called.nOtherChair = 0;
                  called.nCalledCard = cards[0];
                  for (int k = 0; k < 3; ++k)
                      called.nShown[k] = cards[0] + 54 * (k + 1);
                  called.nShown[3] = -1;
                  flowtest::Notify(app, GR_CALL_PASS, called);
                  Button* pOpen = view->GetChoiceButton(2);
                  ASSERT_NE(pOpen, nullptr);
                  for (int i = 0; i < 60 && !pOpen->IsShown(); ++i)
                      flowtest::Advance(100);
                  ASSERT_TRUE(pOpen->IsShown()) << "the player called as the ally is not asked to choose";
                  flowtest::Advance(300);
                  gallery.Picture("long-names-open-or-dark");
                  // He plays dark: the server's word of it ends the choice.
                  OpenPlayRecord dark{};
                  dark.nChoice = PLAY_DARK;
                  dark.nChair = 0;
                  flowtest::Notify(app, GR_OPEN_PLAY, dark);
                  flowtest::Advance(500);
                  for (int c = 0; c < 5; ++c) {
                      PlayerStatusNotice line{};
                      line.nUserID = app.GetPlayer(c)->nUserID;
                      line.nChairNO = c;
                      line.nKind = PLAYER_STATUS_CHAT;
                      SetFieldText(line.szText, c == 0 ? kBubbleFace : kBubbleLine);
                      flowtest::Notify(app, NOTIFY_PLAYER_STATUS, line);
                  }
                  flowtest::Advance(200);
                  gallery.Picture("long-names-chat-bubbles");
                  // Each bubble wholly on the table: not off the screen, not over the side column.
                  RECT table{}, side{};
                  GetMainGameRect(&table);
                  GetSubSystemRect(&side);
                  for (int nSeat = 0; nSeat < VKBR_CHAIRS; ++nSeat) {
                      CanvasObject* pBubble = view->GetVkBrBoard(nSeat)->GetBubble();
                      ASSERT_TRUE(pBubble->IsShown()) << "seat " << nSeat << " shows no bubble";
                      EXPECT_TRUE(Inside(RectOf(pBubble), table, 0))
                          << "seat " << nSeat << ": the bubble " << Described(pBubble) << " stands out of the table";
                      EXPECT_LE(pBubble->GetRight(), side.left)
                          << "seat " << nSeat << ": the bubble " << Described(pBubble) << " covers the side column";
                  }
                  // The players' result box with its countdown: every row's name the longest,
                  // its silver change the widest.
                  VkBrGameResult roundEnd{};
                  for (int c = 0; c < VKBR_CHAIRS; ++c) {
                      roundEnd.nResult[c] = c == 0 ? 1 : 2;
                      roundEnd.nPlace[c] = c + 1;
                      roundEnd.nMenFlag[c] = c % 2;
                      roundEnd.Base.nDepositDiffs[c] = c == 0 ? 2147483647 : -2147483647;
                      roundEnd.Base.nScoreDiffs[c] = roundEnd.Base.nDepositDiffs[c];
                      std::fill(std::begin(roundEnd.nChairCards[c]), std::end(roundEnd.nChairCards[c]), -1);
                      std::fill(std::begin(roundEnd.nDealtHands[c]), std::end(roundEnd.nDealtHands[c]), -1);
                  }
                  flowtest::Notify(app, NOTIFY_GAME_DATA, roundEnd);
                  CanvasObject* pResultBox = view->GetPlayerResult().GetCanvas();
                  gallery.Show("long-names-result-box", pResultBox, [pResultBox] {
                      pResultBox->Hide();
                      pResultBox->Refresh();
                  });
                  // The next bout opens with the player's own tribute: his first card to chair 1.
                  flowtest::Notify(app, NOTIFY_GAME_START, DealRecord(0, cards));
                  flowtest::Advance(6000);
                  TributeNotice tribute{};
                  for (TributeRecord& record : tribute.records) {
                      std::fill(std::begin(record.nReceiver), std::end(record.nReceiver), -1);
                      std::fill(std::begin(record.nCards), std::end(record.nCards), -1);
                  }
                  tribute.records[0].bUsed = 1;
                  tribute.records[0].nReceiver[0] = 1;
                  tribute.records[0].nCards[0] = cards[0];
                  flowtest::Notify(app, GR_TRIBUTE_NOTICE, tribute);
                  flowtest::Advance(400);
                  gallery.Picture("long-names-own-tribute");
              }));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryXvfb, ::testing::Values(std::pair{1280, 1024}, std::pair{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
