// The side column's chat and notice lines, as the markup each one writes.

#include <cstring>
#include <initializer_list>
#include <utility>

#include "framework/protocol/TextField.h"
#include "tests/framework/panels/SideColumnScene.h"

namespace {

// The expected lines depend on these fields: 22378 is the game number that recharge records are
// matched with, 1001 appears as myID, and table 12 is shown as 13.
constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";

// A record of nSize bytes with words and texts at their offsets.
std::vector<BYTE> Record(int nSize, std::initializer_list<std::pair<int, int32_t>> words,
                         std::initializer_list<std::pair<int, const char*>> texts = {})
{
    // The bytes start as zero, so fields a case leaves out read as 0 or as an empty text.
    std::vector<BYTE> record(static_cast<size_t>(nSize));
    // Offsets are not checked: a word needs offset + 4 to stay within nSize.
    for (const auto& [offset, value] : words)
        std::memcpy(record.data() + offset, &value, sizeof value);
    // The terminator is not copied. A text ends at the zero fill behind it, so it must leave at
    // least one byte free in its field.
    for (const auto& [offset, text] : texts)
        std::memcpy(record.data() + offset, text, std::strlen(text));
    return record;
}

class SystemLayerLinesTest : public AppFixture {};

} // namespace

// One layer and one application serve the whole table of cases, so a case that changes the seats
// affects those after it. An empty list of lines means that the event must write nothing.
TEST_F(SystemLayerLinesTest, EveryKindOfLineWritesItsMarkup)
{
    const std::string name = m_name;
    EXPECT_EQ(
        0, RunEngineUi([&] {
            SideColumnApp app(name.c_str(), 22378, 1, 2);
            SetCommandLineA(kLine);
            SeatPlayers(app);
            SideColumn scene = MakeSideColumn(app);
            CSystemLayer* layer = scene.layer;
            // This player's name contains angle brackets, and the expected lines show it as #<丙#>:
            // a # before each bracket keeps the name from being read as a tag.
            PlayerRecord* odd = app.GetPlayer(1);
            PlayerRecord* watcher = app.GetWatcher(0);
            // An ordinary watcher, in contrast to watcher 0, whose entry must stay unseen.
            PlayerRecord plainWatcher = MakePlayer(1004, 0, "看", 0, 1);
            plainWatcher.nTableNO = OWN_TABLE;
            app.AddWatcher(plainWatcher);
            // The events take the application's own record at index 1, behind the watcher already
            // seated, not the local one it was added from.
            PlayerRecord* plain = app.GetWatcher(1);

            const struct {
                const char* what;
                std::function<void()> act;
                std::vector<std::string> lines;
            } cases[] = {
                // Seats: names are escaped, tables count from 1.
                {"player enters",
                 [&] {
                     layer->OnEvent(ObjectEvent{0, EVENT_SIDE_PLAYER_ENTER, ParamOf(odd), 0});
                 },
                 {" <c=255>#<丙#>进入第13桌 \r\n"}},
                {"player enters at the largest table number",
                 [&] {
                     // 2147483647 + 1 is shown as 2147483648, which no longer fits 32 signed bits,
                     // so the addition needs a wider type. The copy lives only during this direct
                     // call.
                     PlayerRecord far = *odd;
                     far.nTableNO = INT32_MAX;
                     layer->OnEvent(ObjectEvent{0, EVENT_SIDE_PLAYER_ENTER, ParamOf(&far), 0});
                 },
                 {" <c=255>#<丙#>进入第2147483648桌 \r\n"}},
                {"watcher enters",
                 [&] {
                     layer->OnEvent(ObjectEvent{0, EVENT_SIDE_LOOKON_ENTER, ParamOf(plain), 0});
                 },
                 {" <c=2906200>看进入旁观 \r\n"}},
                {"privileged watcher enters unseen",
                 [&] {
                     layer->OnEvent(ObjectEvent{0, EVENT_SIDE_LOOKON_ENTER, ParamOf(watcher), 0});
                 },
                 {}},
                {"watcher leaves",
                 [&] {
                     layer->OnEvent(ObjectEvent{0, EVENT_SIDE_LOOKON_LEAVE, ParamOf(plain), 0});
                 },
                 {" <c=2906200>看退出旁观 \r\n"}},
                {"random table",
                 [&] {
                     // No record is passed; the table comes from the application itself, 12 shown
                     // as 13.
                     layer->OnEvent(ObjectEvent{0, EVENT_SIDE_RANDOM_TABLE, 0, 0});
                 },
                 {" <c=255>您已经被随机分配到第13桌\r\n"}},
                {"table changed",
                 [&] {
                     layer->OnEvent(ObjectEvent{0, EVENT_SIDE_TABLE_CHANGED, 0, 0});
                 },
                 {" <c=255>您已经被换到第13桌\r\n"}},
                // Silver kinds; a base silver above 0 adds its line, whatever the kind.
                {"silver taken",
                 [&] {
                     // Silver records hold the user id at 0, the kind at 8, the amount at 12, the
                     // balance at 16 and the base silver at 20. Here kind 1 reports 50 taken and
                     // 150 left.
                     Send(layer, EVENT_SIDE_SILVER, Record(32, {{0, 1000}, {8, 1}, {12, 50}, {16, 150}}));
                 },
                 {" <z=lx系统通知> <c=255>甲<>从保险箱中取出<c=255>50<>两银子, 现有<c=255>150<>两银子 \r\n"}},
                {"silver saved",
                 [&] {
                     Send(layer, EVENT_SIDE_SILVER, Record(32, {{0, 1002}, {8, 2}, {12, 5}, {16, 7}}));
                 },
                 {" <z=lx系统通知> <c=255>#<丙#><>存入<c=255>5<>两银子到保险箱, 现有<c=255>7<>两银子 \r\n"}},
                {"allowance",
                 [&] {
                     // Kind 3 prints the amount alone, with no balance part.
                     Send(layer, EVENT_SIDE_SILVER, Record(32, {{0, 1000}, {8, 3}, {12, 300}}));
                 },
                 {" <z=lx系统通知> <c=255>甲<>领取了低保到游戏, 共<c=255>300<>两银子 \r\n"}},
                {"own reward",
                 [&] {
                     // The own id turns the name into 您; the next case sends the same numbers for
                     // user 1000 and gets the name.
                     Send(layer, EVENT_SIDE_SILVER, Record(32, {{0, OWN_USER}, {8, 4}, {12, 20}, {16, 40}}));
                 },
                 {" <z=lx系统通知> 您领取了<c=255>20<>两银子奖励到游戏, 现有<c=255>40<>两银子 \r\n"}},
                {"other's reward",
                 [&] {
                     Send(layer, EVENT_SIDE_SILVER, Record(32, {{0, 1000}, {8, 4}, {12, 20}, {16, 40}}));
                 },
                 {" <z=lx系统通知> <c=255>甲<>领取了<c=255>20<>两银子奖励到游戏, 现有<c=255>40<>两银子 \r\n"}},
                {"kind 5 with a base silver",
                 [&] {
                     // Kind 5 has no line of its own, so the 100 at offset 20 yields the base
                     // silver line alone.
                     Send(layer, EVENT_SIDE_SILVER, Record(32, {{0, 1000}, {8, 5}, {20, 100}}));
                 },
                 {" <z=lx系统通知> 当前基础银为<c=255>100<>两 \r\n"}},
                {"short silver record reads zeros",
                 [&] {
                     // The record ends right behind the kind at offset 8. Amount and balance would
                     // lie at 12 and 16, past its end, and must come out as 0.
                     Send(layer, EVENT_SIDE_SILVER, Record(12, {{0, 1000}, {8, 1}}));
                 },
                 {" <z=lx系统通知> <c=255>甲<>从保险箱中取出<c=255>0<>两银子, 现有<c=255>0<>两银子 \r\n"}},
                // Recharges by kind and mode.
                {"recharge silver to the safe box",
                 [&] {
                     // Recharge records hold the user at 0, the mode at 4, the kind at 8, the
                     // amount at 32 and the box to collect from at 40, where 1 is the safe box and
                     // 2 the back box.
                     Send(layer, EVENT_SIDE_RECHARGE, Record(116, {{0, OWN_USER}, {4, 0}, {8, 0}, {32, 500}, {40, 1}}));
                 },
                 {" <z=lx系统通知> 您充值成功 得到了银子<c=255>500<>两, 请到保险箱领取 \r\n"}},
                {"activity score to the back box",
                 [&] {
                     Send(layer, EVENT_SIDE_RECHARGE, Record(116, {{0, OWN_USER}, {4, 1}, {8, 1}, {32, 9}, {40, 2}}));
                 },
                 {" <z=lx系统通知> 您充值活动奖励成功 得到了积分<c=255>9<>, 请到后备箱领取 \r\n"}},
                {"own coins in this game",
                 [&] {
                     // Mode 2 also reads a game number at 12 and the balance at 24; 22378 matches
                     // the running game.
                     Send(layer, EVENT_SIDE_RECHARGE,
                          Record(116, {{0, OWN_USER}, {4, 2}, {8, 2}, {12, 22378}, {24, 80}, {32, 8}}));
                 },
                 {" <z=lx系统通知> 您得到了<c=255>8<>通宝, 现有<c=255>80<>通宝 \r\n"}},
                {"another player's silver in this game",
                 [&] {
                     Send(layer, EVENT_SIDE_RECHARGE,
                          Record(116, {{0, 1002}, {4, 2}, {8, 0}, {12, 22378}, {24, 80}, {32, 8}, {40, 1}}));
                 },
                 {" <z=lx系统通知> 玩家【#<丙#>】充值成功 得到了<c=255>8<>两银子, 现有<c=255>80<>两银子 \r\n"}},
                {"silver in another game",
                 [&] {
                     // Game 1 is not the running one, so the line speaks of another game and says
                     // 您 although the record names user 1002.
                     Send(layer, EVENT_SIDE_RECHARGE,
                          Record(116, {{0, 1002}, {4, 2}, {8, 0}, {12, 1}, {24, 80}, {32, 8}}));
                 },
                 {" <z=lx系统通知> 您在其他游戏得到了<c=255>8<>两银子, 现有<c=255>80<>两银子 \r\n"}},
                {"kind 7 whatever the mode",
                 [&] {
                     // The same mode 2 as above, but kind 7 replaces its wording and prints no
                     // amount.
                     Send(layer, EVENT_SIDE_RECHARGE, Record(116, {{0, OWN_USER}, {4, 2}, {8, 7}}));
                 },
                 {" <z=lx系统通知> 充值成功 \r\n"}},
                {"mode 3 writes nothing",
                 [&] {
                     Send(layer, EVENT_SIDE_RECHARGE, Record(116, {{0, OWN_USER}, {4, 3}, {8, 0}}));
                 },
                 {}},
                // Lottery, notices and the task award.
                {"lottery state text",
                 [&] {
                     // A text at offset 40 is written as it stands, without prefix or line break,
                     // in place of the numbers.
                     Send(layer, EVENT_SIDE_LOTTERY_STATE, Record(60, {}, {{40, "抽奖开始"}}));
                 },
                 {"抽奖开始"}},
                {"lottery state numbers",
                 [&] {
                     // This record ends at byte 40, where the text would begin, so the numbers are
                     // written instead.
                     Send(layer, EVENT_SIDE_LOTTERY_STATE,
                          Record(40, {{0, 9}, {4, 1}, {8, 2}, {12, 3}, {16, 4}, {20, 5}}));
                 },
                 {"myID=1001, ntfID=9, \r\n剩余：1, 已玩：2, 3局一抽, 最大：4, 已用：5\r\n"}},
                {"lottery count numbers",
                 [&] {
                     // The same output line from another field order: most draws at 4, games per
                     // draw at 8, left at 12, played at 16, used at 20.
                     Send(layer, EVENT_SIDE_LOTTERY_COUNT,
                          Record(24, {{0, 9}, {4, 4}, {8, 3}, {12, 1}, {16, 2}, {20, 5}}));
                 },
                 {"myID=1001, ntfID=9, \r\n剩余：1, 已玩：2, 3局一抽, 最大：4, 已用：5\r\n"}},
                {"lottery lost",
                 [&] {
                     // -1 at offset 4 means no prize, so the 5 at offset 8 is ignored and only the
                     // text is shown.
                     Send(layer, EVENT_SIDE_LOTTERY_RESULT, Record(48, {{4, -1}, {8, 5}}, {{32, "谢谢参与"}}));
                 },
                 {" <z=lx系统通知> 谢谢参与\r\n"}},
                {"lottery prize",
                 [&] {
                     Send(layer, EVENT_SIDE_LOTTERY_RESULT,
                          Record(48, {{4, 1}, {8, 50}, {12, 1}, {16, 5}, {20, 2}, {24, 3}, {28, 4}}, {{32, "银子"}}));
                 },
                 {"抽中银子50\r\n剩余：1, 已玩：2, 3局一抽, 最大：4, 已用：5\r\n"}},
                {"lottery prize with a code",
                 [&] {
                     // The amount at 8 stays 0 and is left out, while the code at 48 is added; the
                     // 48-byte record of the case before has no room for one.
                     Send(
                         layer, EVENT_SIDE_LOTTERY_RESULT,
                         Record(60, {{4, 1}, {12, 1}, {16, 5}, {20, 2}, {24, 3}, {28, 4}}, {{32, "手机"}, {48, "A1"}}));
                 },
                 {"抽中手机, 代号A1\r\n剩余：1, 已玩：2, 3局一抽, 最大：4, 已用：5\r\n"}},
                {"lottery broadcast",
                 [&] {
                     Send(layer, EVENT_SIDE_LOTTERY_BROADCAST, Record(64, {{16, 1}}, {{20, "<甲>"}, {52, "好运"}}));
                 },
                 {" <z=lx系统通知> 收到广播[抽奖]\r\n来自:#<甲#>, 信息:好运\r\n"}},
                {"other broadcast kinds",
                 [&] {
                     Send(layer, EVENT_SIDE_LOTTERY_BROADCAST, Record(64, {{16, 2}}));
                 },
                 {}},
                {"server notice",
                 [&] {
                     Send(layer, EVENT_SIDE_SERVER_NOTICE, Record(24, {}, {{16, "维护"}}));
                 },
                 {" <z=lx系统通知> 维护\r\n"}},
                {"task award failed",
                 [&] {
                     Send(layer, EVENT_SIDE_TASK_AWARD, Record(36, {{32, 0}}, {{8, "未完成"}}));
                 },
                 {" <z=lx系统通知> 任务领奖失败：<c=255>未完成<>\r\n"}},
                {"task award given",
                 [&] {
                     Send(layer, EVENT_SIDE_TASK_AWARD, Record(36, {{32, 1}}, {{8, "未完成"}}));
                 },
                 {}},
                // The amulet: members with points above 0, chairs of the game only.
                {"amulet",
                 [&] {
                     // Ids start at 4 and points at 36, one word per seat. Only seat 0 writes a
                     // line: user 1002 has 9 points but gets none, the own seat has 0 points, and
                     // the 5 points at 60 belong to seat 6, beyond the game's chairs.
                     Send(
                         layer, EVENT_SIDE_AMULET,
                         Record(68,
                                {{0, 1}, {4, 1000}, {8, 1002}, {12, OWN_USER}, {28, 1000}, {36, 7}, {40, 9}, {60, 5}}));
                 },
                 {" <m=lx蓝钻><c=15098910>甲<>发动<c=15098910>会员积分护身符<>技能，补回<c=255>7<>分\r\n"}},
                {"amulet not valid",
                 [&] {
                     // The first word must be 1; with 2 the 7 points of seat 0 are ignored.
                     Send(layer, EVENT_SIDE_AMULET, Record(68, {{0, 2}, {4, 1000}, {36, 7}}));
                 },
                 {}},
                // A player leaving frees the seat.
                {"player leaves",
                 [&] {
                     // This case has to stay last, since it empties the record that earlier cases
                     // take the name and user 1002 from.
                     layer->OnEvent(ObjectEvent{0, EVENT_SIDE_PLAYER_LEAVE, ParamOf(odd), 0});
                 },
                 {" <c=255>#<丙#>离开第13桌 \r\n"}},
            };
            for (const auto& c : cases) {
                // The box keeps its lines between cases, so they are cleared to leave only what
                // this event writes.
                scene.layer->box->lines.clear();
                c.act();
                EXPECT_EQ(c.lines, scene.layer->box->lines) << c.what;
            }
            // Id and name must both be cleared: the leave event empties the application's record
            // itself, after the line has used the name.
            EXPECT_EQ(0, odd->nUserID);
            EXPECT_EQ("", FieldText(odd->szUserName));
        }));
}
