// The safe box where a player uses it: the framework's input bar, safe box dialog, transfer
// dialogs and keypad in the client process (the test program gameclient, run by its script)
// against the stand-in game server, which keeps the safe box and checks the protection
// answer. Each transfer is seen at the server and comes back as the game silver of 211600.

#include <gtest/gtest.h>

#include <string>

#include "tests/standins/EndToEndSession.h"

namespace {

using e2etest::RoomKind;
using e2etest::Session;

// A silver room where silver moves; the first saving must leave 3000 in the game.
constexpr const char* kServer = "Major=3\nMinor=1\n";
constexpr const char* kKeep = "[SafeBox]\nKeepSilver=3000\n";
constexpr const char* kOptions = "0x4";
constexpr const char* kTransfer = "0x1000000";

std::string Client(const std::string& text) { return "gameclient uid=11 " + text; }

} // namespace

// Without a password: quick silver both ways, the dialogs, the amount lowered by 60092, the
// refusals, and a protection query refused with another code that stops the take.
TEST(SafeBoxEndToEndTest, WithoutAPasswordSilverMovesBothWays)
{
    const std::string script = "silver:6000;"                             // the query refused: no take
                               "silver:4000;wait-silver:4000;"            // 1000 saved
                               "safebox;save:500;ok;wait-silver:3500;ok;" // the dialog saves 500
                               "safebox;take:300;wait-silver:3800;ok;"    // no password: taken with 0
                               "safebox;save:1000;ok;amount;"             // 60092: 800 may go
                               "silver:100000;"                           // more than the box holds
                               "safebox";
    Session s(kServer, {.env = {"GAMECLIENT_SIDE_COLUMN=1"},
                        .controls = {"refuse-protection 1030"},
                        .script = script,
                        .kind = RoomKind{.options = kOptions, .configs = kTransfer, .sections = kKeep}});
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    ASSERT_NE(s.lobby->Wait(Client("entered ok=1")), "") << s.Everything();
    ASSERT_FALSE(s.lobby->Saw(Client("no input bar"))) << s.Everything();

    EXPECT_NE(s.server->WaitAll({"reply id=200043", "code=1030"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("box text=操作失败！ style=0x30 face=pqf打牌")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("keypad shown=0")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("step silver:4000")), "") << s.Everything();
    EXPECT_FALSE(s.server->Saw("request id=200041")) << "the refused query stops the take" << s.Everything();

    EXPECT_NE(s.server->WaitAll({"reply id=200042", "code=10"}), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({Client("box text=设定成功。"), "已经存入保险箱 1000 两", "当前有银子 4000 两"}), "")
        << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("silver=4000")), "") << s.Everything();

    EXPECT_NE(s.lobby->Wait(Client("safe box shown=1 balance=1000")), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({Client("box text=确定要从【"), "】划出【500两】银子到保险箱? style=0x35"}), "")
        << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("box text=银子已经存入保险箱！ style=0x30")), "") << s.Everything();
    // The safe box fetched its balance again after the saving.
    EXPECT_NE(s.lobby->Wait(Client("silver=3500 balance=1500")), "") << s.Everything();

    EXPECT_NE(s.lobby->Wait(Client("safe box shown=1 balance=1500")), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"reply id=200043", "code=60000"}), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"reply id=200041", "code=10"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("box text=银子已经成功划入 ")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("silver=3800 balance=1200")), "") << s.Everything();

    EXPECT_NE(s.server->WaitAll({"reply id=200042", "code=60092"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("box text=很抱歉，由于您在初次进入游戏房间时获赠了银两,系统只允许你转出800两。"
                                   "(至少保留3000两)")),
              "")
        << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("save amount=800")), "") << s.Everything();

    EXPECT_NE(s.server->WaitAll({"reply id=200041", "code=60005"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("box text=您的保险箱里的银子不够。")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("safe box shown=1 balance=1200")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("script done")), "") << s.Everything();
    s.lobby->Kill();
    EXPECT_NE(s.lobby->Wait(Client("exit code=0"), 5000), "") << s.Everything();
}

// With a password: the keypad's answer opens the box, a wrong one is refused, five wrong ones
// lock it even for the right answer, a short entry keeps the keypad open and its close
// button sends nothing.
TEST(SafeBoxEndToEndTest, WithAPasswordTheKeypadsAnswerDecides)
{
    std::string script = "panel;preset:4;pad:12345678;" // 10000: more than the empty box holds
                         "silver:4000;wait-silver:4000;"
                         "silver:4500;pad:12345678;wait-silver:4500;"
                         "safebox;take:100;pad:1234567;padclose;";
    for (int i = 0; i < 5; ++i)
        script += "silver:4800;pad:11112222;";
    script += "silver:4800;pad:12345678";
    Session s(kServer,
              {.env = {"GAMECLIENT_SIDE_COLUMN=1"},
               .script = script,
               .kind = RoomKind{.options = kOptions, .configs = kTransfer, .protect = "12345678", .sections = kKeep}});
    ASSERT_NE(s.server->nPort, 0) << s.Everything();
    ASSERT_NE(s.lobby->Wait(Client("entered ok=1")), "") << s.Everything();
    ASSERT_FALSE(s.lobby->Saw(Client("no input bar"))) << s.Everything();

    // The quick-silver panel's preset item asks for the password too.
    EXPECT_NE(s.lobby->Wait(Client("panel shown=1")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("preset 10000 两")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("keypad shown=1")), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"reply id=200041", "code=60005"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("box text=您的保险箱里的银子不够。")), "") << s.Everything();

    EXPECT_NE(s.lobby->Wait(Client("silver=4000")), "") << s.Everything();
    // The keypad asks; its answer takes the 500 and it keeps nothing of it.
    EXPECT_NE(s.lobby->Wait(Client("keypad shown=1")), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"reply id=200041", "code=10"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("keypad shown=0 wiped=1")), "") << s.Everything();
    EXPECT_NE(s.lobby->WaitAll({Client("box text=设定成功。"), "已经从保险箱中取出 500 两", "当前有银子 4500 两"}), "")
        << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("silver=4500")), "") << s.Everything();

    // Seven digits: the length message, the keypad stays; its close sends no take.
    EXPECT_NE(s.lobby->Wait(Client("step take:100")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("keypad shown=1")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("box text=保护密码至少要有8位,不能超过16位。 style=0x30")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("keypad shown=1 wiped=0")), "") << s.Everything();

    for (int i = 0; i < 4; ++i)
        EXPECT_NE(s.server->WaitAll({"reply id=200041", "code=1011"}), "") << i << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("box text=保护密码计算结果错误。")), "") << s.Everything();
    EXPECT_NE(s.server->WaitAll({"reply id=200041", "code=60029"}), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("step silver:4800")), "") << s.Everything();
    EXPECT_NE(s.lobby->Wait(Client("script done")), "") << s.Everything();
    // Locked: the right answer is refused too.
    EXPECT_NE(s.server->WaitAll({"reply id=200041", "code=60029"}), "") << s.Everything();
    s.lobby->Kill();
    EXPECT_NE(s.lobby->Wait(Client("exit code=0"), 5000), "") << s.Everything();
}
