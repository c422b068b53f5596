// The typed chat commands on the headless table: which lines are consumed and what each
// one shows, flips or sends; anything but the exact word goes on as chat.

#include <gtest/gtest.h>

#include <functional>

#include "engine/objects/PictureObject.h"
#include "framework/panels/SystemLayer.h"
#include "tests/cardtable/game/NoticeTestKit.h"

namespace {

using noticetest::NoticeApp;

// These tests pass typed lines to the application's chat command handler and compare its return
// value, the recorded chat lines, the messages sent and the state of the table. Most of them call
// OnChatCommand directly; the last one goes through the system layer's SendChat to show how the
// return value decides whether a line is also sent as chat. Checks run inside WithTable, which
// hands them the application and its view.
class TypedCommandsTest : public noticetest::NoticeFixture {};

// Scans the whole sprite pool rather than one hand, so the count covers cards in any state. A card
// counts only if chair, face-up flag and id all match.
int FaceUpCards(CVkBrGameView& view, int nChair, int nCardID)
{
    int n = 0;
    for (int i = 0; i < CARD_SPRITE_COUNT; ++i) {
        const CCardSprite* pCard = view.GetCardSprite(i);
        n += pCard->m_nChair == nChair && pCard->m_bFaceUp && pCard->m_nCardID == nCardID ? 1 : 0;
    }
    return n;
}

TEST_F(TypedCommandsTest, OnlyTheExactWordIsACommand)
{
    // Near misses of real commands: a blank on either side, another case, an extra character.
    // "/autoplay" differs from "/AutoPlay" only in case and must leave the flag at 0.
    const char* kChat[] = {"/offtest ", " /offtest", "/OFFTEST", "/offtest2", "/quitgame", "/autoplay", "你好", ""};
    WithTable([&](NoticeApp& app, CVkBrGameView& view) {
        for (const char* pszLine : kChat) {
            EXPECT_FALSE(app.OnChatCommand(pszLine)) << pszLine;
            EXPECT_TRUE(app.lines.empty()) << pszLine;
            EXPECT_EQ(view.GetAutoPlayFlag(), 0) << pszLine;
        }
        // The lines share one table, so this single check covers what all of them sent.
        EXPECT_TRUE(app.connection.sent.empty());
    });
}

TEST_F(TypedCommandsTest, EachCommandActsOnTheTable)
{
    const struct {
        const char* line;
        // The expected return value. FALSE does not mean that nothing happened: "/cardmaster" sets
        // its flag and still returns FALSE, so the line goes on as chat.
        BOOL bConsumed;
        std::function<void(NoticeApp&, CVkBrGameView&)> check;
    } cases[] = {
        {"/offtest", TRUE,
         [](NoticeApp& app, CVkBrGameView&) {
             EXPECT_EQ(app.lines, std::vector<std::string>{" <z=lx网上充值,3> \r\n"});
         }},
        {"/zlc", TRUE,
         [](NoticeApp& app, CVkBrGameView&) {
             EXPECT_EQ(app.lines,
                       (std::vector<std::string>{
                           "<size=16><c=255>【警告】您已经托管出牌<><size=16><c=16711680>8<><size=16><c=255>次，"
                           "再托管出牌<><size=16><c=16711680>5<><size=16><c=255>次将独自承担扣分。<><>\r\n",
                           "<size=16><c=255>【警告】您已经托管出牌超过<><size=16><c=16711680>10<><size=16>"
                           "<c=255>次，将独自承担输局扣分。<>\r\n"}));
         }},
        {"/cardmaster", FALSE, [](NoticeApp& app, CVkBrGameView&) { EXPECT_TRUE(app.IsHallFlag40000()); }},
        {"/AutoPlay", TRUE,
         [](NoticeApp& app, CVkBrGameView& view) {
             // The loop below has already issued the command once, so the flag is 1 here and the
             // second call brings it back to 0.
             EXPECT_EQ(view.GetAutoPlayFlag(), 1);
             EXPECT_TRUE(app.OnChatCommand("/AutoPlay"));
             EXPECT_EQ(view.GetAutoPlayFlag(), 0) << "twice: back to 0";
             EXPECT_TRUE(app.lines.empty()) << "the chat is not touched";
         }},
        {"/GameWin", TRUE,
         [](NoticeApp& app, CVkBrGameView&) {
             // An assertion rather than an expectation, because the next lines index the first
             // message.
             ASSERT_EQ(app.connection.sent.size(), 1u);
             EXPECT_EQ(app.connection.sent[0].dwId, 19840331u);
             EXPECT_TRUE(app.connection.sent[0].bRelayed);
             EXPECT_TRUE(app.connection.sent[0].body.empty());
         }},
        {"/ReMindPass", TRUE, [](NoticeApp&, CVkBrGameView& view) { EXPECT_TRUE(view.GetPassHint()->IsShown()); }},
        {"/pgl", TRUE, [](NoticeApp&, CVkBrGameView& view) { EXPECT_EQ(FaceUpCards(view, 0, 45), 27); }},
        {"/test", TRUE, [](NoticeApp& app, CVkBrGameView&) { EXPECT_TRUE(app.connection.sent.empty()); }},
        {"/ShowSystem", TRUE, [](NoticeApp&, CVkBrGameView&) {}},
        {"/MoveClock", TRUE, [](NoticeApp&, CVkBrGameView&) {}},
        {"/DealCard", TRUE, [](NoticeApp&, CVkBrGameView&) {}},
        {"/FreshCard", TRUE, [](NoticeApp&, CVkBrGameView&) {}},
        {"/FreshRankList", TRUE, [](NoticeApp&, CVkBrGameView&) {}},
    };
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView& view) {
            // The sample hand needs 27 hidden cards of the own chair and the ask button.
            noticetest::GiveHiddenHand(view, 0, 27);
            view.GetAskCardsButton()->Show();
            EXPECT_EQ(app.OnChatCommand(c.line), c.bConsumed) << c.line;
            // Placed before the check so that failures inside the lambda, which does not know its
            // command, name the line.
            SCOPED_TRACE(c.line);
            c.check(app, view);
        });
    }
}

TEST_F(TypedCommandsTest, TheSampleResultsFillTheGameData)
{
    const struct {
        const char* line;
        // The only expected value that differs between the two commands; the places, flags and
        // modes below hold for both.
        int nEndFlag;
    } cases[] = {{"/gamewin", 1}, {"/tempgamewin", 0}};
    for (const auto& c : cases) {
        WithTable([&](NoticeApp& app, CVkBrGameView&) {
            // Set before the command runs; the result entry checked below, nResult[2], is the one
            // of this chair.
            app.GetVkBrGameData().GetTableInfo()->Start.nLandlordChair = 2;
            EXPECT_TRUE(app.OnChatCommand(c.line));
            const VkBrGameResult* pResult = app.GetVkBrGameData().GetGameDataBlock();
            EXPECT_EQ(pResult->nEndFlag, c.nEndFlag) << c.line;
            // Indexed by chair: chair 0 comes third, chair 1 first and chair 4 fifth.
            const int32_t kPlaces[] = {3, 1, 4, 2, 5};
            for (int nChair = 0; nChair < VKBR_CHAIRS; ++nChair) {
                EXPECT_EQ(pResult->nPlace[nChair], kPlaces[nChair]) << c.line;
                EXPECT_EQ(pResult->nMenFlag[nChair], 1) << c.line;
                // The score is checked as a half-open range: -500 is allowed, 500 is not.
                EXPECT_GE(pResult->Base.nScoreDiffs[nChair], -500) << c.line;
                EXPECT_LT(pResult->Base.nScoreDiffs[nChair], 500) << c.line;
            }
            EXPECT_EQ(pResult->nResult[2], 1) << c.line;
            EXPECT_EQ(pResult->Base.nRelationMode, 1) << c.line;
            EXPECT_EQ(app.GetVkBrGameData().GetTableInfo()->Start.nPlayMode, 1) << c.line;
            EXPECT_FALSE(app.lines.empty()) << c.line << ": the summary is written";
        });
    }
}

TEST_F(TypedCommandsTest, TheSampleChatBlockPadsTheNames)
{
    WithTable([](NoticeApp& app, CVkBrGameView&) {
        EXPECT_TRUE(app.OnChatCommand("/chat"));
        ASSERT_GE(app.lines.size(), 4u);
        EXPECT_EQ(app.lines[0], "<c=1513387><size=16>===[本局结束]===\r\n");
        EXPECT_EQ(app.lines[1], "\r\n<c=255><size=16>淘汰赛第三轮\r\n");
        EXPECT_EQ(app.lines[2], "\r\n<c=16711680><size=16><第2桌,第3局>\r\n");
        EXPECT_EQ(app.lines[3], app.lines[0]);
        // Chair 0, the own one: its name line, blanks up to 36 bytes, then the score.
        const std::string own = "<c=1513387>[甲]";
        // Each blank is a line entry of its own. A name line of 15 bytes, colour tag included,
        // needs 21 blanks in entries 5 to 25, so the score is entry 26 and at least 27 entries
        // must exist before it is read.
        ASSERT_GT(app.lines.size(), 4 + (36 - own.size()) + 1);
        EXPECT_EQ(app.lines[4], own);
        for (size_t i = 0; i < 36 - own.size(); ++i)
            EXPECT_EQ(app.lines[5 + i], " ") << i;
        const std::string score = app.lines[5 + 36 - own.size()];
        // A search from position 0 that returns 0 means that the text starts with the tag.
        EXPECT_EQ(score.rfind("<c=1513387>", 0), 0u) << score;
        EXPECT_NE(score.find("分\r\n"), std::string::npos) << score;
        EXPECT_EQ(app.lines.back(), "\r\n");
    });
}

} // namespace

namespace {

// Looks only at messages that were not relayed and accepts the line anywhere in the body. Since
// this is a substring match, a sent "/offtest " would also count as "/offtest", so the order of
// the checks below matters.
bool SentAsChat(NoticeApp& app, const std::string& line)
{
    for (const auto& s : app.connection.sent)
        if (!s.bRelayed && s.body.find(line) != std::string::npos)
            return true;
    return false;
}

TEST_F(TypedCommandsTest, TheChatInputOffersEveryLineToTheCommands)
{
    WithTable([](NoticeApp& app, CVkBrGameView&) {
        auto* pLayer = dynamic_cast<CSystemLayer*>(app.GetSubSystem());
        ASSERT_NE(pLayer, nullptr);
        pLayer->SendChat("/cardmaster");
        EXPECT_TRUE(app.IsHallFlag40000());
        EXPECT_TRUE(SentAsChat(app, "/cardmaster")) << "it also goes to the table";

        // The replay mode's offline test has no 2-second throttle: each line reaches us.
        pLayer->SendChat("/offtest");
        EXPECT_EQ(app.lines, std::vector<std::string>{" <z=lx网上充值,3> \r\n"});
        // Must come before the line with the trailing blank is sent, because that body contains
        // this text too.
        EXPECT_FALSE(SentAsChat(app, "/offtest"));

        pLayer->SendChat("/offtest ");
        EXPECT_TRUE(SentAsChat(app, "/offtest ")) << "a trailing blank: plain chat";
        // Still the one line from the real command: the plain chat line added nothing to the
        // record.
        EXPECT_EQ(app.lines.size(), 1u);
    });
}

} // namespace
