// The safe-box shortcuts of the input bar without a server: the protection answer, the
// keypad and its buffers, the quick-silver presets in the per-user data file, the recent
// amounts of the transfer dialogs and the safe box dialog's redraw.

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "engine/objects/Button.h"
#include "framework/panels/DepositDlg.h"
#include "framework/panels/DropCombo.h"
#include "framework/panels/InputBox.h"
#include "framework/panels/NumKeyPadDlg.h"
#include "framework/panels/SafeBoxDlg.h"
#include "framework/panels/SetDepositDlg.h"
#include "framework/panels/SkinMenuItem.h"
#include "framework/panels/SkinPopupMenu.h"
#include "platform/win/Profile.h"
#include "tests/framework/panels/SideColumnScene.h"

namespace {

constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";
constexpr int kOwnChair = 2;

class SafeBoxTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const auto hall = m_dir / "hall";
        std::filesystem::create_directories(hall / "users");
        WritePrivateProfileStringA("SYSTEM", "ExePath", GbkPath(hall / "ZeveZiva.exe").c_str(),
                                   GbkPath(m_dir / "system" / "wzhd.ini").c_str());
        m_users = hall / "users";
    }

    // The side column of a silver room where silver moves; the own player carries nSilver.
    void Run(int nSilver, const std::function<void(SideColumnApp&, SideColumn&, CInputBar*)>& body,
             BOOL bTransfer = TRUE)
    {
        const std::string name = m_name;
        EXPECT_EQ(0, RunEngineUi([&] {
                      SideColumnApp app(name.c_str(), 22378, 1, 2);
                      SetCommandLineA(kLine);
                      SeatPlayers(app);
                      app.bTransfer = bTransfer;
                      app.GetPlayer(kOwnChair)->nSilver = nSilver;
                      SideColumn scene = MakeSideColumn(app);
                      EngineUiClock().Advance(5000);
                      body(app, scene, scene.InputBar());
                  }));
    }

    std::string UserData() const { return m_users / "1001.dat"; }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_users;
};

// The save dialog, opened from the safe box as its button does; null without one.
CSaveDepositDlg* OpenSaveDialog(CInputBar* bar)
{
    bar->OpenSafeBox();
    CSafeBoxDlg* box = bar->GetSafeBoxDialog();
    if (!box)
        return nullptr;
    box->OnEvent(ObjectEvent{0, EVENT_SAFE_BOX_SAVE, 0, 0});
    return box->GetSaveDialog();
}

// Presses the keys that show the digits, in order.
void Type(CNumKeyPadDlg* pad, const std::string& digits)
{
    for (char c : digits)
        for (int key = 0; key < 10; ++key)
            if (pad->GetDigitOnKey(key) == c - '0')
                pad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_DIGIT, static_cast<EngineParam>(key), 0});
}

} // namespace

TEST(ProtectionAnswer, GroupsOfFourPlusTheMix)
{
    const struct {
        const char* digits;
        int32_t mix;
        int32_t answer;
    } cases[] = {
        {"12345678", 0, 1234 + 5678},                       // 8 digits, two groups
        {"123456789", 0, 1234 + 5678 + 9},                  // 9: the last group one digit
        {"1234567890123456", 0, 1234 + 5678 + 9012 + 3456}, // 16: four full groups
        {"12345678", 87654321, 1234 + 5678 + 8765 + 4321},  // the mix's two halves
        {"56781234", 87654321, 1234 + 5678 + 8765 + 4321},  // the collision the sum allows
        {"00010002", 0, 1 + 2},                             // leading zeros count for nothing
        {"12345678", -20001, 1234 + 5678 - 2 - 1},          // truncation toward zero
        {"99999999999999999", 0, 9999 * 4},                 // nothing past 16 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(c.answer, ComputeProtectionAnswer(c.digits, c.mix));
    }
}

TEST_F(SafeBoxTest, TheKeypadTypesWhatItShowsAndWipesItsBuffersAfterSubmitAndClose)
{
    Run(300, [&](SideColumnApp& app, SideColumn&, CInputBar* bar) {
        app.connection.dwProtectionCode = 10;
        app.connection.nMix = 12345678;
        bar->OnEvent(ObjectEvent{0, EVENT_BAR_SILVER_TARGET, 1000, 0});
        CNumKeyPadDlg* pad = bar->GetKeyPad();
        ASSERT_NE(nullptr, pad);
        EXPECT_TRUE(pad->IsShown());
        EXPECT_EQ((std::vector<std::string>{"protection"}), app.connection.silver);

        // The digit keys show a permutation of 0-9, in a new order at most shows.
        std::set<std::vector<int>> orders;
        for (int show = 0; show < 5; ++show) {
            std::vector<int> order;
            for (int key = 0; key < 10; ++key)
                order.push_back(pad->GetDigitOnKey(key));
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), sorted);
            orders.insert(order);
            pad->Hide();
            pad->Show();
        }
        EXPECT_GT(orders.size(), 1u);

        // Seven digits are too few: the keypad stays with the entry as it was.
        Type(pad, "1234567");
        EXPECT_EQ("*******", pad->GetEntryBox()->GetText());
        pad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_SUBMIT, 0, 0});
        EXPECT_TRUE(pad->IsShown());
        EXPECT_EQ(7, pad->GetTypedCount());
        // "←" takes one back; beyond sixteen nothing is added.
        pad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_BACK, 0, 0});
        EXPECT_EQ(6, pad->GetTypedCount());
        Type(pad, "78901234567");
        EXPECT_EQ(16, pad->GetTypedCount());
        Type(pad, "9");
        EXPECT_EQ(16, pad->GetTypedCount());
        pad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_SUBMIT, 0, 0});
        // The take carries the answer of the typed digits and the mix; then nothing is kept.
        const int32_t answer = ComputeProtectionAnswer("1234567890123456", 12345678);
        EXPECT_EQ((std::vector<std::string>{"protection", "take:700:" + std::to_string(answer)}),
                  app.connection.silver);
        EXPECT_FALSE(pad->IsShown());
        EXPECT_TRUE(pad->IsEntryWiped());
        EXPECT_EQ(0, pad->GetResult());
        EXPECT_EQ(0, bar->GetPadAnswer());
        EXPECT_EQ("", pad->GetEntryBox()->GetText());

        // The close button ends the flow: nobody is told, the digits are gone.
        bar->OnEvent(ObjectEvent{0, EVENT_BAR_SILVER_TARGET, 2000, 0});
        Type(pad, "87654321");
        pad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_CLOSE, 0, 0});
        EXPECT_FALSE(pad->IsShown());
        EXPECT_TRUE(pad->IsEntryWiped());
        EXPECT_EQ(3u, app.connection.silver.size()); // only the second protection query
    });
}

TEST_F(SafeBoxTest, QuickSilverSavesTheSurplusOrTakesTheShortfall)
{
    const struct {
        const char* name;
        int target;
        DWORD protection;
        std::vector<std::string> requests;
        bool keypad;
    } cases[] = {
        {"surplus saved", 200, 10, {"save:100"}, false},
        {"equal: nothing sent", 300, 10, {}, false},
        {"no password: the take carries 0", 1000, 60000, {"protection", "take:700:0"}, false},
        {"a password: the keypad opens", 1000, 10, {"protection"}, true},
        // Any other refusal of the query stops the take with its text.
        {"query refused", 1000, 1030, {"protection"}, false},
        {"query failed", 1000, 1031, {"protection"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(300, [&](SideColumnApp& app, SideColumn&, CInputBar* bar) {
            app.connection.dwProtectionCode = c.protection;
            bar->OnEvent(ObjectEvent{0, EVENT_BAR_SILVER_TARGET, static_cast<EngineParam>(c.target), 0});
            EXPECT_EQ(c.requests, app.connection.silver);
            EXPECT_EQ(c.keypad, bar->GetKeyPad() && bar->GetKeyPad()->IsShown());
        });
    }
}

TEST_F(SafeBoxTest, PresetsComeFromTheUserDataFileAndTheDialogWritesAllSix)
{
    const struct {
        const char* name;
        const char* file;
        std::vector<int> presets;
    } cases[] = {
        {"no file: the defaults", nullptr, {100, 200, 500, 1000, 10000, 30000}},
        {"all six", "[FIXDEPOSIT]\nFix0=1\nFix1=2\nFix2=3\nFix3=4\nFix4=5\nFix5=6\n", {1, 2, 3, 4, 5, 6}},
        {"the last one empty: the defaults",
         "[FIXDEPOSIT]\nFix0=1\nFix1=2\nFix5=\n",
         {100, 200, 500, 1000, 10000, 30000}},
        {"only the last: the others 0", "[FIXDEPOSIT]\nFix5=60\n", {0, 0, 0, 0, 0, 60}},
        {"text that is no number: 0", "[FIXDEPOSIT]\nFix0=abc\nFix5=9\n", {0, 0, 0, 0, 0, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(UserData());
        if (c.file)
            WriteFile(UserData(), c.file);
        Run(300, [&](SideColumnApp&, SideColumn&, CInputBar* bar) {
            bar->LoadQuickSilverPresets();
            std::vector<int> presets;
            for (int i = 0; i < 6; ++i)
                presets.push_back(bar->GetPreset(i));
            EXPECT_EQ(c.presets, presets);
        });
    }

    std::filesystem::remove(UserData());
    Run(300, [&](SideColumnApp& app, SideColumn& scene, CInputBar* bar) {
        // The system bar's button latches while the panel is open; a second press closes it.
        auto* button = dynamic_cast<Button*>(scene.objects->FindObjectByName("系统栏划银按钮"));
        ASSERT_NE(nullptr, button);
        CSkinPopupMenu* panel = bar->GetQuickSilverPanel();
        ASSERT_NE(nullptr, panel);
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_QUICK_SILVER, 0, 0});
        EXPECT_TRUE(panel->IsShown());
        EXPECT_TRUE(button->IsChecked());
        // Its right edge 50 left of the column's, its bottom on the input bar (centres are whole).
        RECT column{};
        scene.layer->GetRect(&column);
        EXPECT_NEAR(column.right - 50, panel->GetRight(), 0.5);
        EXPECT_NEAR(bar->GetTop(), panel->GetBottom(), 0.5);
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_QUICK_SILVER, 0, 0});
        EXPECT_FALSE(panel->IsShown());
        EXPECT_FALSE(button->IsChecked());
        // The focus going elsewhere releases the button.
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_QUICK_SILVER, 0, 0});
        bar->OnEvent(ObjectEvent{0, EVENT_BAR_PANEL_BLUR, 0, 0});
        EXPECT_FALSE(button->IsChecked());
        EXPECT_EQ("100 两", panel->GetItem(0)->GetText());
        EXPECT_EQ("保 险 箱", panel->GetItem(7)->GetText());
        const size_t before = scene.objects->GetObjectCount();
        panel->GetItem(6)->OnClick();
        EXPECT_FALSE(panel->IsShown());
        CSetDepositDlg* dialog = bar->GetPresetDialog();
        ASSERT_NE(nullptr, dialog);
        // Registering builds the dialog; the bar builds it no second time.
        const size_t opened = scene.objects->GetObjectCount();
        scene.layer->AddToScene(new CSetDepositDlg);
        EXPECT_EQ(opened - before, scene.objects->GetObjectCount() - opened);
        EXPECT_EQ("500", dialog->GetInput(2)->GetText());
        // "取消" writes nothing.
        dialog->GetInput(2)->Clear();
        dialog->GetInput(2)->SetText("777");
        dialog->OnEvent(ObjectEvent{0, EVENT_SET_DEPOSIT_CANCEL, 0, 0});
        EXPECT_FALSE(std::filesystem::exists(UserData()));
        // "确定" writes all six, an emptied field as 0; the panel shows them when opened again.
        const size_t objects = scene.objects->GetObjectCount();
        bar->OpenQuickSilverSettings();
        EXPECT_EQ(objects, scene.objects->GetObjectCount()) << "the dialog is made once";
        EXPECT_EQ("500", dialog->GetInput(2)->GetText());
        dialog->GetInput(0)->Clear();
        dialog->GetInput(2)->Clear();
        dialog->GetInput(2)->SetText("777");
        dialog->OnEvent(ObjectEvent{0, EVENT_SET_DEPOSIT_OK, 0, 0});
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_EQ("[FIXDEPOSIT]\r\nFix0=0\r\nFix1=200\r\nFix2=777\r\nFix3=1000\r\nFix4=10000\r\nFix5=30000\r\n",
                  ReadFile(UserData()));
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_QUICK_SILVER, 0, 0});
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_QUICK_SILVER, 0, 0});
        EXPECT_EQ("777 两", panel->GetItem(2)->GetText());
        // A preset item brings the silver to its amount.
        panel->GetItem(1)->OnClick();
        EXPECT_EQ((std::vector<std::string>{"save:100"}), app.connection.silver);
    });
}

TEST_F(SafeBoxTest, ThePresetItemsAreDisabledWhereSilverDoesNotMove)
{
    Run(
        300,
        [&](SideColumnApp&, SideColumn&, CInputBar* bar) {
            // The system layer builds no panel here; the bar's own build shows the rule.
            bar->BuildQuickSilverPanel(100, 20);
            bar->RefreshQuickSilverPanel();
            CSkinPopupMenu* panel = bar->GetQuickSilverPanel();
            for (int i = 0; i < 8; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(i >= 6, panel->GetItem(i)->IsInputEnabled() != FALSE);
                EXPECT_EQ(i < 6, panel->GetItem(i)->IsBold() != FALSE);
            }
            // The safe box opens, but its transfer buttons are disabled; "关闭" still closes.
            bar->OpenSafeBox();
            CSafeBoxDlg* box = bar->GetSafeBoxDialog();
            ASSERT_NE(nullptr, box);
            EXPECT_FALSE(box->GetTakeButton()->IsInputEnabled());
            box->OnEvent(ObjectEvent{0, EVENT_SAFE_BOX_CLOSE, 0, 0});
            EXPECT_FALSE(box->IsShown());
        },
        FALSE);
}

TEST_F(SafeBoxTest, RecentAmountsLiveInTheDepositSection)
{
    const struct {
        const char* name;
        const char* stored;
        std::vector<int> saved;
        std::vector<int32_t> list;
        const char* file;
    } cases[] = {
        {"numbers only", "0|abc|300|", {}, {300}, "0|abc|300|"},
        {"a known amount writes nothing", "100|500|", {500}, {100, 500}, "100|500|"},
        {"twice the same: once", "", {500, 500}, {500}, "500|"},
        {"the seventh drops the oldest", "1|2|3|4|5|6|", {7}, {2, 3, 4, 5, 6, 7}, "2|3|4|5|6|7|"},
        {"more than six keep their length", "1|2|3|4|5|6|7|8|", {9}, {2, 3, 4, 5, 6, 7, 8, 9}, "2|3|4|5|6|7|8|9|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(5000, [&](SideColumnApp&, SideColumn&, CInputBar* bar) {
            // The program folder is the run's own.
            if (*c.stored)
                WriteFile(GameIniFile(), std::string("[DEPOSIT]\nSave=") + c.stored + "\n");
            CSaveDepositDlg* save = OpenSaveDialog(bar);
            ASSERT_NE(nullptr, save);
            for (int amount : c.saved) {
                save->GetAmountBox()->Clear();
                save->GetAmountBox()->SetText(std::to_string(amount).c_str());
                save->OnEvent(ObjectEvent{0, 80000007, 0, 0}); // "确定": the confirmation
                save->OnEvent(ObjectEvent{0, 80000009, 0, 0}); // its first answer
            }
            EXPECT_EQ(c.list, save->GetRecentAmounts());
            EXPECT_LE(save->GetAmountBox()->GetEntries().size(), 6u);
            // The next open starts with an empty field: typing never adds to the last amount.
            if (!c.saved.empty()) {
                EXPECT_EQ("", save->GetAmountBox()->GetText());
            }
            char text[1024] = {};
            GetPrivateProfileStringA("DEPOSIT", "Save", "", text, sizeof text, GbkPath(GameIniFile()).c_str());
            EXPECT_EQ(std::string(c.file), text);
        });
    }
}

// Each open of the save dialog selects the amount its field kept (the last one typed, or the
// lowered one a refusal put there): the digits typed next, as key messages to the window,
// replace it.
TEST_F(SafeBoxTest, TheSaveDialogSelectsTheAmountItKeptSoTypingReplacesIt)
{
    const struct {
        const char* name;
        const char* first;  // typed at the first open
        bool bConfirm;      // "确定" and the confirmation's first answer, else "取消"
        DWORD dwSaveCode;   // the server's answer to the save
        const char* kept;   // the field at the next open
        const char* second; // typed then
        const char* shown;  // the field afterwards
    } cases[] = {
        {"cancelled", "500", false, 10, "500", "500", "500"},
        {"a full field", "12345678", false, 10, "12345678", "9", "9"},
        {"refused with the amount lowered", "900", true, 60092, "300", "250", "250"},
        {"saved: an empty field", "500", true, 10, "", "70", "70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(5000, [&](SideColumnApp& app, SideColumn& scene, CInputBar* bar) {
            app.connection.dwSaveCode = c.dwSaveCode;
            app.connection.nSaveLowered = 300;
            const HWND hwnd = scene.frame->GetSafeHwnd();
            const auto pump = [](DWORD ms) {
                for (DWORD i = 0; i < ms; ++i) {
                    EngineUiClock().Advance(1);
                    MSG msg;
                    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                        DispatchMessageA(&msg);
                }
            };
            const auto type = [&](const char* digits) {
                for (const char* d = digits; *d; ++d)
                    PostMessageA(hwnd, WM_CHAR, static_cast<WPARAM>(*d), 1);
                pump(50);
            };
            CSaveDepositDlg* save = OpenSaveDialog(bar);
            ASSERT_NE(nullptr, save);
            pump(50);
            type(c.first);
            ASSERT_EQ(c.first, save->GetAmountBox()->GetText());
            if (c.bConfirm) {
                save->OnEvent(ObjectEvent{0, 80000007, 0, 0}); // "确定": the confirmation
                save->OnEvent(ObjectEvent{0, 80000009, 0, 0}); // its first answer
            } else {
                save->OnEvent(ObjectEvent{0, 80000008, 0, 0}); // "取消"
            }
            ASSERT_EQ(save, OpenSaveDialog(bar));
            pump(50);
            EXPECT_EQ(c.kept, save->GetAmountBox()->GetText());
            type(c.second);
            EXPECT_EQ(c.shown, save->GetAmountBox()->GetText());
        });
    }
}

TEST_F(SafeBoxTest, TheSafeBoxDialogRedrawsWithoutNewObjects)
{
    Run(300, [&](SideColumnApp& app, SideColumn& scene, CInputBar* bar) {
        app.connection.nBalance = 1234567;
        bar->OnEvent(ObjectEvent{0, EVENT_BAR_OPEN_SAFE_BOX, 0, 0});
        CSafeBoxDlg* box = bar->GetSafeBoxDialog();
        ASSERT_NE(nullptr, box);
        EXPECT_TRUE(box->IsShown());
        EXPECT_EQ(1234567, box->GetBalance());
        const size_t objects = scene.objects->GetObjectCount();
        for (int i = 0; i < 5; ++i) {
            app.connection.nBalance = 1000 + i;
            box->RefreshBalance();
            box->DrawClient();
            bar->OpenSafeBox();
        }
        EXPECT_EQ(objects, scene.objects->GetObjectCount());
        EXPECT_EQ(1004, box->GetBalance());
        box->OnEvent(ObjectEvent{0, EVENT_SAFE_BOX_CLOSE, 0, 0});
        EXPECT_FALSE(box->IsShown());
    });
}

TEST_F(SafeBoxTest, TheTakeDialogSendsTheKeypadsAnswerOnlyWhenThereIsAPassword)
{
    Run(300, [&](SideColumnApp& app, SideColumn&, CInputBar* bar) {
        bar->OpenSafeBox();
        CSafeBoxDlg* box = bar->GetSafeBoxDialog();
        ASSERT_NE(nullptr, box);
        auto take = [&](int amount) {
            box->OnEvent(ObjectEvent{0, EVENT_SAFE_BOX_TAKE, 0, 0});
            CTakeDepositDlg* dialog = box->GetTakeDialog();
            dialog->GetAmountBox()->Clear();
            dialog->GetAmountBox()->SetText(std::to_string(amount).c_str());
            dialog->OnEvent(ObjectEvent{0, 80000010, 0, 0});
            return dialog;
        };
        // With a password the keypad opens in the take dialog's mode; its answer goes out.
        app.connection.dwProtectionCode = 10;
        app.connection.nMix = 4321;
        CTakeDepositDlg* dialog = take(100);
        EXPECT_FALSE(dialog->IsShown());
        CNumKeyPadDlg* pad = bar->GetKeyPad();
        ASSERT_NE(nullptr, pad);
        Type(pad, "12345678");
        pad->OnEvent(ObjectEvent{0, EVENT_KEY_PAD_SUBMIT, 0, 0});
        const std::string answer = std::to_string(ComputeProtectionAnswer("12345678", 4321));
        // Without one the take carries 0, never the keypad's earlier answer.
        app.connection.dwProtectionCode = 60000;
        take(200);
        // Any other refusal: its text, the dialog stays open and nothing is taken.
        app.connection.dwProtectionCode = 1030;
        take(300);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ((std::vector<std::string>{"query", "protection", "take:100:" + answer, "query", "protection",
                                            "take:200:0", "query", "protection"}),
                  app.connection.silver);
        EXPECT_EQ((std::vector<int32_t>{100, 200}), dialog->GetRecentAmounts());
    });
}
