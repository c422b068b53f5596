// The boxes and boards a player opens, each through a whole round that the server's
// notifications drive (the deal, the call, the choice, throws and passes, a turn that trustee
// passes, the result): the box stays open where it was, nothing the table shows covers its
// close button, and a click there still closes it.

#include <functional>
#include <string>
#include <vector>

#include "cardtable/game/GameSetBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/MenuItem.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PopupMenu.h"
#include "framework/panels/DepositDlg.h"
#include "framework/panels/DropCombo.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/SafeBoxDlg.h"
#include "framework/panels/SystemInfoBox.h"
#include "framework/protocol/ReplyBodies.h"
#include "framework/protocol/RequestIds.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/SceneEvents.h"
#include "tests/cardtable/game/RoundScript.h"
#include "tests/support/DealRecord.h"

namespace {

using namespace roundtest;

// The round puts this chair through a turn that trustee plays, and it is the one chair with a win
// in ResultOfTheRound.
constexpr int kOwn = 1;
constexpr int kCaller = 2; // asked second, he calls chair 4 as his ally
constexpr int kAlly = 4;

// A silver room whose safe box answers with a balance.
class BoxesApp : public RoundApp {
public:
    // The member boxes is declared further down, but members are built before the constructor's
    // body runs, so it can already be given its host here.
    BoxesApp() { boxes.SetHost(this); }
    CGameConnection* GetConnection() override { return &boxes; }
    BOOL CanTransferSilver() override { return TRUE; }

    class SafeBoxConnection : public KeepingConnection {
    public:
        // Lets the base handle the request first, then lays a balance over the answer to a safe
        // box query. The base's return value is dropped and TRUE is returned for every request, so
        // the dialogs opened on this connection see each request succeed.
        BOOL ProcessRequest(std::string& strError, DWORD dwRequestId, DWORD* pnLength, void* pBody, DWORD* pdwReplyCode,
                            BYTE** ppReply, int nWait) override
        {
            KeepingConnection::ProcessRequest(strError, dwRequestId, pnLength, pBody, pdwReplyCode, ppReply, nWait);
            // Both out pointers are checked, because the reply is written through them. A caller
            // that passes null for either still gets TRUE, without the balance.
            if (dwRequestId == REQ_QUERY_SAFEBOX && pnLength && ppReply) {
                SafeBoxRecord record{};
                // All fields but the balance stay zero. The balance of 10000 is what leaves room
                // for the 500 typed into the save dialog below.
                record.nBalance = 10000;
                *ppReply = new BYTE[sizeof record];
                // The reply travels as raw bytes in a buffer from new BYTE[]. No pointer to it is
                // kept here, so it belongs to the caller from now on.
                std::memcpy(*ppReply, &record, sizeof record);
                *pnLength = sizeof record;
            }
            return TRUE;
        }
    } boxes;
};

// An opened box: what stays shown and in place, and the part a click closes it with (a
// button, or a menu's item).
struct Opened {
    // Stays null when the box could not be opened. The test asserts on both pointers before it
    // uses them.
    GameObject* pBox = nullptr;
    GameObject* pClose = nullptr;
};

// Opening is a function and not a ready object, because the test clicks the box closed at the end
// of each step and needs it opened afresh for the next one. It must therefore work at every stage
// of the round.
struct BoxCase {
    const char* name;
    std::function<Opened(BoxesApp&, CVkBrGameView&, CGameFrame&)> open;
};

// The object itself, or one it holds through its child links or as a control's target.
bool IsPartOf(GameObject* pPart, GameObject* pBox)
{
    // A null on either side is never a part. A hit test that finds nothing thus fails the check,
    // and a control without a target simply ends this branch of the search.
    if (!pPart || !pBox)
        return false;
    if (pPart == pBox)
        return true;
    // A control's target is searched separately from the child links below, so a hit on the object
    // the control drives also counts as a hit on the control.
    if (auto* pControl = dynamic_cast<Control*>(pBox); pControl && IsPartOf(pPart, pControl->GetTarget()))
        return true;
    // The search goes depth first and keeps no record of the objects visited, so child links and
    // targets must not form a loop.
    for (const ChildLink& link : pBox->GetChildLinks())
        if (IsPartOf(pPart, link.pChild))
            return true;
    return false;
}

// The button of the box that sends that event.
Button* ButtonOf(CGameFrame& scene, GameObject* pBox, DWORD dwEvent)
{
    // The event number alone could match a button of another box that is present at the same time,
    // so the button must also be part of pBox. With a null pBox no button matches and the result
    // is null, which lets the openers pass on a failed opening unchecked.
    for (GameObject* p : scene.GetModule()->GetObjects())
        if (auto* pButton = dynamic_cast<Button*>(p);
            pButton && pButton->GetClickEvent().dwEventId == dwEvent && IsPartOf(pButton, pBox))
            return pButton;
    return nullptr;
}

CSystemInfoBox* NewestMessageBox(CGameFrame& scene)
{
    CSystemInfoBox* pNewest = nullptr;
    // Each match replaces the one before, so the last message box in the module's list is
    // returned. It is the newest as long as that list runs in order of creation.
    for (GameObject* p : scene.GetModule()->GetObjects())
        if (auto* pBox = dynamic_cast<CSystemInfoBox*>(p))
            pNewest = pBox;
    return pNewest;
}

CSafeBoxDlg* OpenSafeBox(CGameFrame& scene)
{
    // The cast gives null both when no object has that name and when it is of another type, so one
    // check covers both.
    auto* pBar = dynamic_cast<CInputBar*>(scene.FindObjectByName("InputBar"));
    if (!pBar)
        return nullptr;
    pBar->OpenSafeBox();
    return pBar->GetSafeBoxDialog();
}

CSaveDepositDlg* OpenSaveDialog(CGameFrame& scene)
{
    CSafeBoxDlg* pSafe = OpenSafeBox(scene);
    if (!pSafe)
        return nullptr;
    // The event is handed straight to the dialog instead of being clicked, so opening the save
    // dialog does not depend on what lies over its button.
    pSafe->OnEvent(ObjectEvent{0, EVENT_SAFE_BOX_SAVE, 0, 0});
    return pSafe->GetSaveDialog();
}

const BoxCase kBoxes[] = {
    {"the safe box",
     [](BoxesApp&, CVkBrGameView&, CGameFrame& scene) -> Opened {
         CSafeBoxDlg* pSafe = OpenSafeBox(scene);
         return {pSafe, ButtonOf(scene, pSafe, EVENT_SAFE_BOX_CLOSE)};
     }},
    {"the safe box's save dialog",
     [](BoxesApp&, CVkBrGameView&, CGameFrame& scene) -> Opened {
         CSaveDepositDlg* pSave = OpenSaveDialog(scene);
         // This button is looked up by its bare event number. The neighbouring number 80000007,
         // used in the next case, is the one that leads on to the confirmation.
         return {pSave, ButtonOf(scene, pSave, 80000008)};
     }},
    {"the save dialog's confirmation",
     [](BoxesApp&, CVkBrGameView&, CGameFrame& scene) -> Opened {
         CSaveDepositDlg* pSave = OpenSaveDialog(scene);
         if (!pSave)
             return {};
         // The amount has to be in the box before the event is sent. 500 lies well under the
         // balance of 10000 that the connection answers with.
         pSave->GetAmountBox()->SetText("500");
         pSave->OnEvent(ObjectEvent{0, 80000007, 0, 0});
         // The confirmation is a plain message box, so it is picked up as the newest one right
         // after the event that raises it.
         CSystemInfoBox* pBox = NewestMessageBox(scene);
         return {pBox, pBox ? pBox->GetCancelButton() : nullptr};
     }},
    {"a message box",
     [](BoxesApp& app, CVkBrGameView&, CGameFrame& scene) -> Opened {
         app.ShowMessageBox("一个消息", nullptr, nullptr, 60, 0x30, "pqf打牌");
         CSystemInfoBox* pBox = NewestMessageBox(scene);
         return {pBox, pBox ? pBox->GetOkButton() : nullptr};
     }},
    {"the rules panel",
     [](BoxesApp&, CVkBrGameView& view, CGameFrame& scene) -> Opened {
         view.OpenRulesBoard();
         GameObject* pPanel = view.GetRulesPanel().GetPanel();
         return {pPanel, ButtonOf(scene, pPanel, VKBR_EVENT_RULES_CLOSE)};
     }},
    {"the settings board",
     [](BoxesApp&, CVkBrGameView& view, CGameFrame& scene) -> Opened {
         view.OnEvent(ObjectEvent{view.GetId(), EVENT_OPEN_SETTINGS, 0, 0});
         GameObject* pBoard = view.GetSettingsBoard();
         return {pBoard, ButtonOf(scene, pBoard, EVENT_GAMESET_CANCEL)};
     }},
    {"a player's details",
     [](BoxesApp& app, CVkBrGameView&, CGameFrame& scene) -> Opened {
         // The player record is dereferenced, so chair 3 must be occupied. It is neither the own
         // chair, the caller nor the ally of this round.
         scene.ShowPlayerDetailEx(*app.GetPlayer(3));
         scene.PlacePlayerDetailAt(app.GetPlayer(3)->nUserID, 400, 300);
         GameObject* pBoard = nullptr;
         // The details board is reached backwards, from its close button to that button's owner.
         // Only shown buttons count, so a hidden board with the same event is passed over; if
         // several are shown, the last one wins.
         for (GameObject* p : scene.GetModule()->GetObjects())
             if (Button* pClose = dynamic_cast<Button*>(p);
                 pClose && pClose->IsShown() && pClose->GetClickEvent().dwEventId == EVENT_DETAIL_CLOSE)
                 pBoard = pClose->GetOwner();
         return {pBoard, ButtonOf(scene, pBoard, EVENT_DETAIL_CLOSE)};
     }},
    {"the quick phrases",
     [](BoxesApp&, CVkBrGameView&, CGameFrame& scene) -> Opened {
         auto* pBar = dynamic_cast<CInputBar*>(scene.FindObjectByName("InputBar"));
         if (!pBar)
             return {};
         // This is a toggle, so it opens the menu only if it is closed. The click that ends the
         // step before has to have closed it.
         pBar->ToggleQuickPhraseMenu();
         PopupMenu* pMenu = pBar->GetPhraseMenu();
         // The menu has no close button here; a click on its first item is what closes it.
         return {pMenu, pMenu ? pMenu->GetItem(0) : nullptr};
     }},
};

using tabletest::ThrowOf;

CardsPass PassOf(int nChair, int nNext)
{
    CardsPass record{};
    record.nChairNO = nChair;
    record.nNextChair = nNext;
    record.nNextSeconds = 20;
    return record;
}

CallRecord CallOf(int nType, int nChair, int nOther, int nCard)
{
    CallRecord record{};
    record.nType = nType;
    record.nChair = nChair;
    record.nOtherChair = nOther;
    // -1 marks a slot without a card. The zeros left by the initializer would read as card 0.
    std::fill(std::begin(record.nHanded), std::end(record.nHanded), -1);
    std::fill(std::begin(record.nShown), std::end(record.nShown), -1);
    record.nCalledCard = nCard;
    return record;
}

// One notification of the round, or a few, and the time they take to play out.
struct RoundStep {
    const char* name;
    std::function<void(BoxesApp&, CVkBrGameView&)> deliver;
    // Milliseconds run after delivery. The longest step is the deal: with the 100 ms after
    // opening, the box is 6100 ms old when it is checked.
    DWORD dwMs;
};

VkBrGameResult ResultOfTheRound()
{
    VkBrGameResult result{};
    for (int c = 0; c < VKBR_CHAIRS; ++c) {
        // The own chair wins alone. Its 4 points balance the -1 of each of the other four chairs,
        // so the score differences add up to zero.
        result.nResult[c] = c == kOwn ? 1 : 2;
        result.Base.nScoreDiffs[c] = c == kOwn ? 4 : -1;
        result.nPlace[c] = c + 1;
        std::fill(std::begin(result.nChairCards[c]), std::end(result.nChairCards[c]), -1);
    }
    return result;
}

// Packs a record into a step. The lambda holds its own copy, since it runs long after this call
// has returned, and it passes that copy on as raw bytes with its size, so T must be a plain record
// without pointers to data of its own.
template <typename T> std::function<void(BoxesApp&, CVkBrGameView&)> Notice(DWORD dwId, T record)
{
    return [dwId, record](BoxesApp& app, CVkBrGameView&) {
        app.GetNotify()->DispatchNotify(dwId, reinterpret_cast<const BYTE*>(&record), sizeof record);
    };
}

// The round: each step shorter than a box's own count-down of 10 seconds.
std::vector<RoundStep> TheRound()
{
    std::vector<int32_t> cards;
    // Card numbers 10 to 53 make a hand of 44 cards.
    for (int id = 10; id <= 53; ++id)
        cards.push_back(id);
    // The called card and the three shown ones are the four copies of one face, 54 numbers apart:
    // 42, 42 + 54 = 96, 42 + 108 = 150 and 42 + 162 = 204.
    CallRecord called = CallOf(CALL_ALLY, kCaller, kAlly, 150);
    called.nShown[0] = 42;
    called.nShown[1] = 96;
    called.nShown[2] = 204;
    return {
        {"the deal", Notice(NOTIFY_GAME_START, DealRecord(kOwn, cards)), 6000},
        {"buying three", Notice(GR_BUY_THREE, BuyThreeNotice{}), 3000},
        {"the call asked", Notice(GR_CALL_PASS, CallOf(CALL_ASK, 3, -1, -1)), 1000},
        {"a yield", Notice(GR_CALL_PASS, CallOf(CALL_YIELD, kCaller, 3, -1)), 3000},
        {"the ally called", Notice(GR_CALL_PASS, called), 3000},
        {"dark play", Notice(GR_OPEN_PLAY, OpenPlayRecord{PLAY_DARK, kAlly, {}}), 4000},
        {"a throw that gives the own chair its turn", Notice(NOTIFY_CARDS_THROWN, ThrowOf(kCaller, kOwn, {100})), 500},
        // Trustee plays the own turn: it passes.
        {"the turn trustee passes", [](BoxesApp&, CVkBrGameView& view) { view.OnAutoPlayStarted(kOwn); }, 4000},
        {"the own pass", Notice(NOTIFY_PLAYER_PASSED, PassOf(kOwn, 0)), 500},
        {"another chair's pass", Notice(NOTIFY_PLAYER_PASSED, PassOf(0, kAlly)), 500},
        {"another chair's throw", Notice(NOTIFY_CARDS_THROWN, ThrowOf(kAlly, 3, {101, 102})), 500},
        {"the result", Notice(NOTIFY_GAME_DATA, ResultOfTheRound()), 2000},
    };
}

class OpenBoxes : public RoundFixture {};

TEST_F(OpenBoxes, EachStaysOpenInPlaceOnTopAndClosesByItsButton)
{
    for (const BoxCase& box : kBoxes) {
        // Each box gets an app and a round of its own, so nothing one box leaves behind can affect
        // the next.
        WithRound<BoxesApp>([&](BoxesApp& app, CVkBrGameView& view) {
            SCOPED_TRACE(box.name);
            app.nChair = kOwn;
            app.SetReplayMode(FALSE);
            CGameFrame* pScene = app.GetFrameScene();
            ASSERT_NE(pScene, nullptr);
            ObjectModule* pObjects = pScene->GetModule();
            RECT viewRect{};
            pObjects->GetViewRect(&viewRect);
            Run(200);
            // The box is opened before each step, checked after it, and closed by its button.
            for (const RoundStep& step : TheRound()) {
                SCOPED_TRACE(step.name);
                const Opened opened = box.open(app, view, *pScene);
                // A failed assertion leaves only this lambda: the remaining steps for this box are
                // skipped, as they would work on null or deleted objects.
                ASSERT_NE(opened.pBox, nullptr);
                ASSERT_NE(opened.pClose, nullptr);
                // Gives the opening time to finish, so the place noted below is where the box has
                // come to rest.
                Run(100);
                ASSERT_TRUE(opened.pBox->IsShown());
                const double x = opened.pBox->GetX(), y = opened.pBox->GetY();
                GameObject* pOwner = opened.pBox->GetOwner();
                // The number is noted while the box surely exists. Afterwards the pointer may
                // dangle, and looking the number up is the way to find out.
                const DWORD dwBox = opened.pBox->GetId();
                step.deliver(app, view);
                Run(step.dwMs);
                // This must come before any call on pBox. It compares pointers without following
                // them, and stops the run here if the box is gone.
                ASSERT_EQ(pObjects->FindObject(dwBox), opened.pBox) << "the box was deleted";
                EXPECT_TRUE(opened.pBox->IsShown()) << "the box was closed";
                EXPECT_EQ(opened.pBox->GetX(), x) << "the box was moved";
                EXPECT_EQ(opened.pBox->GetY(), y) << "the box was moved";
                EXPECT_EQ(opened.pBox->GetOwner(), pOwner) << "the box has another owner";
                // What lies on its middle and on its close button is the box's own.
                const auto hit = [&](GameObject* pAt) {
                    // Object places are in window coordinates while the hit test counts from the
                    // view's corner. With a view starting at 10, an object at x 410 is tested at
                    // 400.
                    return pObjects->HitTest(static_cast<LONG>(pAt->GetX()) - viewRect.left,
                                             static_cast<LONG>(pAt->GetY()) - viewRect.top);
                };
                GameObject* pMiddle = hit(opened.pBox);
                // The topmost object may be a child of the box and not the box itself, hence the
                // search through its parts. A hit on nothing fails too, and is reported with depth
                // 0.
                EXPECT_TRUE(IsPartOf(pMiddle, opened.pBox))
                    << "the box is covered by an object at depth " << (pMiddle ? pMiddle->GetDepth() : 0.0);
                GameObject* pOnClose = hit(opened.pClose);
                EXPECT_TRUE(IsPartOf(pOnClose, opened.pClose))
                    << "the close button is covered by an object at depth " << (pOnClose ? pOnClose->GetDepth() : 0.0);
                const LONG cx = static_cast<LONG>(opened.pClose->GetX());
                const LONG cy = static_cast<LONG>(opened.pClose->GetY());
                // Mouse messages carry window coordinates, x in the low word and y in the high
                // one, so the view's corner is not subtracted here as it was for the hit test.
                const LPARAM at = MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy));
                // The messages are only queued here and are handled during the Run that follows.
                // The move goes first, so the pointer is over the button before it is pressed.
                PostMessageA(app.Hwnd(), WM_MOUSEMOVE, 0, at);
                PostMessageA(app.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
                PostMessageA(app.Hwnd(), WM_LBUTTONUP, 0, at);
                Run(200);
                // Closing may delete the box or just hide it. The lookup is evaluated first, so
                // IsShown is not called on a deleted box.
                const bool bClosed = pObjects->FindObject(dwBox) != opened.pBox || !opened.pBox->IsShown();
                EXPECT_TRUE(bClosed) << "a click on its close button left it open";
            }
        });
    }
}

} // namespace
