// The gallery's table: the real client against the stand-in server and lobby on a private
// Xvfb, the build's web content served (the advert page in the side column), a series of two
// bouts with the server's own decision clocks and quick robots. The player makes his first
// decisions himself with real X input (the call, the open-or-dark choice when it is his, a lead
// and an answer), then hands his chair to trustee. Each phase is pictured once the screen
// shows it, and each picture is checked for what its phase shows: the deal, buying three, the
// own-turn buttons, the thrown cards, the chat bubbles at every seat, trustee, the players'
// result box with its countdown, the window restored by its title-bar button and maximised
// again by a double click, the tribute that opens the second bout, and the series' end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/protocol/NotifyIds.h"
#include "framework/protocol/TableNotices.h"
#include "tests/standins/ClientFolder.h"
#include "tests/standins/EndToEndSession.h"
#include "tests/standins/GalleryKit.h"
#include "tests/standins/RoundTestKit.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using e2etest::Session;
using namespace gallerytest;

// 提示 from the middle of 不出.
constexpr int kHintDx = 160;

// A deal in which the player holds card 215 and something to call with, and takes part in
// buying three: the call comes to him first, and an exchange moves one of his cards.
bool PlayerCallsFirst(uint32_t seed)
{
    const roundtest::Predicted p = roundtest::Predict(seed);
    const std::vector<int32_t>& hand = p.hands[0];
    bool bBuys = false;
    for (int32_t i = 0; i < p.nBuys; ++i)
        bBuys = bBuys || p.buys.records[i].nBuyerChair == 0 || p.buys.records[i].nSellerChair == 0;
    return bBuys && std::count(hand.begin(), hand.end(), roundtest::kCard215) &&
           !roundtest::CallableCopies(hand).empty();
}

// One such deal.
constexpr uint32_t kSeed = 752;

// A notification's body as the server's push control takes it.
template <typename T> std::string Hex(const T& record)
{
    std::string hex;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        hex += two;
    }
    return hex;
}

// The window with the keyboard focus: "x y width height", or empty.
std::string FocusedGeometry()
{
    FILE* pipe = popen("xdotool getwindowfocus getwindowgeometry --shell 2>/dev/null", "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[128];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    int x = -1, y = -1, w = -1, h = -1;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::sscanf(line.c_str(), "X=%d", &x);
        std::sscanf(line.c_str(), "Y=%d", &y);
        std::sscanf(line.c_str(), "WIDTH=%d", &w);
        std::sscanf(line.c_str(), "HEIGHT=%d", &h);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return w < 0 ? std::string()
                 : std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
}

class GalleryTable : public GalleryTest {};

TEST_P(GalleryTable, ASeriesAsThePlayerPlaysIt)
{
    ASSERT_TRUE(PlayerCallsFirst(kSeed));
    // Silver at stake as in the default room: the robots hold silver and the rounds play for it.
    e2etest::SessionOptions options = OnThisScreen();
    options.kind.robotSilver = 5000;
    options.serverArgs = {"--seed", std::to_string(kSeed), "--series", "2"};
    options.bFastServer = false;
    Session s("Major=1\nMinor=0\nSilverMultiplier=1\nThinkMinMs=100\nThinkMaxMs=100\n", options);
    ASSERT_NE(s.lobby->Wait("ready uid=11 frame="), "") << s.Everything();
    Pictures pictures(screen, width, height);
    const TableGeometry& g = pictures.Geometry();
    std::optional<XScreenshot> last;
    // The screen has changed from the picture before.
    const auto changed = [&](const XScreenshot& shown) {
        return !last || Differing(shown, *last, 0, 40, g.right, height) > 200;
    };
    // A phase told by the screen's change from the picture before as well as by what it shows;
    // takeShown: by what it shows alone (the throwing's phases follow each other too quickly
    // for every one to be seen apart).
    const auto takeShown = [&](const std::string& what, const std::function<bool(const XScreenshot&)>& shows,
                               int seconds = 10) {
        std::optional<XScreenshot> shot = pictures.Take(what, shows, seconds);
        if (shot)
            last = shot;
        return shot.has_value();
    };
    const auto take = [&](const std::string& what, const std::function<bool(const XScreenshot&)>& shows,
                          int seconds = 10) {
        return takeShown(
            what, [&](const XScreenshot& shown) { return changed(shown) && shows(shown); }, seconds);
    };
    const auto server = [&](const std::string& marker) { return Said(s, marker); };

    // Before the round: the start button, and the advert page the side column shows, its
    // links in their blue on white.
    std::optional<std::pair<int, int>> start;
    // (The page comes in its own time: until it is laid out the tab shows the score table.)
    ASSERT_TRUE(take(
        "before-the-round",
        [&](const XScreenshot& shown) {
            start = FindStartButton(shown, g);
            return start && Count(shown, g.right + 10, 60, width - 10, height / 4, ButtonBlue) > 30;
        },
        30));
    ASSERT_TRUE(pictures.Click(start->first, start->second));

    // The deal: the own hand's faces; buying three: its waiting text in the middle of the felt.
    ASSERT_NE(server("round starts banker="), "");
    ASSERT_TRUE(take("deal", [&](const XScreenshot& shown) {
        return Count(shown, 100, g.handRow, g.right, g.handRow + 1, Ivory) > 200;
    }));
    ASSERT_NE(server("buy three exchanges="), "");
    const auto middleDrawn = [&](const XScreenshot& shown) {
        return Count(
                   shown, g.right / 5, height * 2 / 5, g.right * 4 / 5, height * 3 / 5,
                   [](const Rgb& c) { return !Felt(c); }, 2) > 300;
    };
    ASSERT_TRUE(take("buy-three", middleDrawn));

    // The call is the player's: 让位 and 找盟友 above his hand; he yields with the first.
    ASSERT_NE(server("call asked chair=0"), "");
    std::optional<std::pair<int, int>> yield;
    ASSERT_TRUE(take("call-own-turn",
                     [&](const XScreenshot& shown) { return (yield = FindButton(shown, g, ButtonBlue)).has_value(); }));
    ASSERT_TRUE(pictures.Click(yield->first, yield->second));
    ASSERT_NE(server("yield chair=0"), "");
    // The open-or-dark choice: the player's own when he is called as the ally (暗打, the blue
    // one of the pair). Else the ally is called: the called card's face fading in in the info box at
    // the top left (a robot's choice follows too quickly for its waiting text to be seen).
    const std::string ally = server("ally called");
    if (ally.find(" ally=0 ") != std::string::npos) {
        std::optional<std::pair<int, int>> dark;
        ASSERT_TRUE(take("open-or-dark-own-turn", [&](const XScreenshot& shown) {
            return (dark = FindButton(shown, g, ButtonBlue)).has_value();
        }));
        ASSERT_TRUE(pictures.Click(dark->first, dark->second));
    } else {
        ASSERT_TRUE(take("ally-called", [&](const XScreenshot& shown) {
            return Count(shown, 80, 52, 116, 78, [](const Rgb& c) { return c[0] > 90; }) > 100;
        }));
    }

    // The throwing: the first thrown cards stand on the felt, away from the own hand.
    const std::string throwing = server("throwing starts landlord=");
    ASSERT_NE(throwing, "");
    bool bLeadPictured = false, bAnswerPictured = false;
    // The player's moves the server has taken so far.
    const auto ownMoves = [&] {
        const std::string all = s.server->All();
        size_t n = 0;
        for (const char* move : {"\npass chair=0 ", "\nthrow chair=0 "})
            for (size_t at = all.find(move); at != std::string::npos; at = all.find(move, at + 1))
                ++n;
        return n;
    };
    bool bLeads = throwing.find("landlord=0") != std::string::npos;
    if (!bLeads) {
        ASSERT_NE(server("throw chair="), "");
        // The others' throws (his turn may come before a screenshot shows them alone, and the
        // ally's call may have been pictured with them).
        ASSERT_TRUE(takeShown("first-throw", [&](const XScreenshot& shown) {
            return ThrownCardsShown(shown, g) && !(last && shown == *last);
        }));
    }
    // The player's own turns: a lead (his hand's highest card, raised by a click, and 出牌)
    // and an answer (the hint's cards, or a pass), each pictured with its buttons.
    for (int turn = 0; turn < 60 && !(bLeadPictured && bAnswerPictured); ++turn) {
        if (turn > 0 || !bLeads) {
            const std::string line = s.server->WaitAll({"next=0", " by="}, kPhaseMs);
            ASSERT_NE(line, "") << s.Everything();
            bLeads = line.find("new=1") != std::string::npos || line.find("throw chair=0 ") == 0;
        }
        if (bLeads) {
            // The lead is offered (出牌 alone, greyed) and the hand lies still over two
            // screenshots, so that the click falls where the card stands now.
            std::optional<std::pair<int, int>> card, seen;
            const auto offered = [&](const XScreenshot& shown) {
                card = FindLeftmostCard(shown, g);
                const bool bStill = card && seen && *card == *seen;
                seen = card;
                return bStill && FindButton(shown, g, ButtonGrey, 60) && !FindButton(shown, g, ButtonBlue);
            };
            if (!bLeadPictured) {
                ASSERT_TRUE(take("own-turn-leading", offered));
                bLeadPictured = true;
            } else {
                ASSERT_TRUE(pictures.Await("own-hand-to-lead-from", offered)) << s.Everything();
            }
            // A click raises the card, and 出牌 (the only button of a lead) turns orange.
            ASSERT_TRUE(pictures.Click(card->first, card->second));
            std::optional<std::pair<int, int>> throwButton;
            ASSERT_TRUE(pictures.Await("throw-button-for-the-raised-card", [&](const XScreenshot& shown) {
                return (throwButton = FindButton(shown, g, ButtonOrange, 60)).has_value();
            })) << s.Everything();
            ASSERT_TRUE(pictures.Click(throwButton->first, throwButton->second));
        } else {
            // 提示 and 出牌 stand beside 不出.
            std::optional<std::pair<int, int>> pass;
            const auto passShown = [&](const XScreenshot& shown) {
                return (pass = FindButton(shown, g, ButtonBlue)).has_value();
            };
            if (!bAnswerPictured) {
                // The throw he answers stands on the felt; his clock has ticked on since the
                // first throw's picture, taken on his turn when the throws came quickly.
                ASSERT_TRUE(takeShown("own-turn-following", [&](const XScreenshot& shown) {
                    return passShown(shown) && ThrownCardsShown(shown, g) && !(last && shown == *last);
                }));
                bAnswerPictured = true;
            } else {
                // A table nobody can beat the client passes by itself, without the buttons
                // (each turn before this one took one move of the player's).
                ASSERT_TRUE(pictures.Await("pass-button", [&](const XScreenshot& shown) {
                    return passShown(shown) || ownMoves() > size_t(turn);
                })) << s.Everything();
                if (!pass) {
                    ASSERT_NE(s.server->WaitAll({"pass chair=0 ", " by=client"}, kPhaseMs), "");
                    continue;
                }
            }
            // The hint raises the cards that beat the throw (出牌 turns orange, and he throws
            // them), or passes for him when none does.
            ASSERT_TRUE(pictures.Click(pass->first + kHintDx, pass->second));
            std::optional<std::pair<int, int>> throwButton;
            ASSERT_TRUE(pictures.Await("hint-answered", [&](const XScreenshot& shown) {
                return ownMoves() > size_t(turn) || (throwButton = FindButton(shown, g, ButtonOrange, 200)).has_value();
            })) << s.Everything();
            if (ownMoves() == size_t(turn)) {
                ASSERT_TRUE(pictures.Click(throwButton->first, throwButton->second));
            }
        }
        ASSERT_NE(s.server->WaitAll({"chair=0 ", " by=client"}, kPhaseMs), "") << "the player's turn was not his";
    }
    EXPECT_TRUE(bLeadPictured && bAnswerPictured) << "the player never led or never answered";

    // Chat at every seat: the others' lines come as the server relays them, the player types
    // his own into the input bar. The top seats' lines fill the bubble's width.
    const char* const kLines[] = {"", "一起来打牌吧！#嗯哈", "快点出牌啊，我等到花儿都谢了",
                                  "快点出牌啊，我等到花儿都谢了", "2147483647两"};
    for (int c = 1; c < 5; ++c) {
        PlayerStatusNotice notice{};
        notice.nUserID = 20 + c;
        notice.nChairNO = c;
        notice.nKind = PLAYER_STATUS_CHAT;
        std::snprintf(notice.szText, sizeof notice.szText, "%s\r\n", kLines[c]);
        s.server->Control("push 0 " + std::to_string(NOTIFY_PLAYER_STATUS) + " " + Hex(notice));
    }
    ASSERT_TRUE(screen.Xdotool("mousemove " + std::to_string(g.right + 100) + " " + std::to_string(height - 23) +
                               " click 1 type --delay 20 good game"));
    ASSERT_TRUE(screen.Xdotool("key Return mousemove 5 " + std::to_string(height / 2)));
    // A bubble's text at each seat: the own one low on the left (above the hand, left of the
    // own thrown cards and clear of the own name's yellow), the side ones in the middle band,
    // the top ones above it.
    const int band = height * 3 / 10, low = height * 6 / 10;
    const struct {
        int left, top, right, bottom;
    } seats[] = {{0, height / 2, g.middle - 100, g.buttonBottom},
                 {0, band, g.right * 2 / 5, low},
                 {0, 40, g.middle, band},
                 {g.middle, 40, g.right, band},
                 {g.right * 3 / 5, band, g.right, low}};
    ASSERT_TRUE(take("chat-bubbles", [&](const XScreenshot& shown) {
        for (const auto& seat : seats)
            if (Count(shown, seat.left, seat.top, seat.right, seat.bottom, BubbleYellow) < 20)
                return false;
        return true;
    }));
    // The top bubbles' texts whole on the table: none starts off the screen's left edge (a
    // bubble on the table has its text 20 pixels in), none reaches over the side column.
    EXPECT_EQ(Count(*last, 0, 40, 12, band, BubbleYellow), 0) << "a bubble runs off the screen's left edge";
    EXPECT_EQ(Count(*last, g.right, 40, width, band, BubbleYellow), 0) << "a bubble reaches over the side column";

    // Trustee from the corner button: 托 turns to the red 取消托管, and the client plays on.
    const auto trusteeOn = [&](const XScreenshot& shown) {
        return Count(shown, g.right - 90, height - 40, g.right - 55, height - 5, Red) > 50;
    };
    ASSERT_TRUE(pictures.Click(g.right - 73, height - 21));
    ASSERT_TRUE(take("trustee", trusteeOn));

    // The round's end: the players' result box, its countdown running below the rows.
    ASSERT_NE(server("round over places="), "");
    std::optional<BoxEdge> box;
    ASSERT_TRUE(
        take("result-box", [&](const XScreenshot& shown) { return (box = FindResultBox(shown, g)).has_value(); }));
    const XScreenshot boxShot = *last;
    const std::optional<XScreenshot> counted = screen.WaitForShot(
        [&](const XScreenshot& shown) {
            return Differing(shown, boxShot, box->left, box->y - 60, box->right, box->y) > 4;
        },
        {.seconds = 3});
    EXPECT_TRUE(counted) << "the result box's countdown does not count";

    // Restore: the window takes its restored size and lays its scene out again, so its close
    // button (red) is on screen at its top right; a double click on the title bar maximises it.
    ASSERT_TRUE(screen.Xdotool("mousemove " + std::to_string(width - 44) + " 14 click 1 mousemove 5 300"));
    std::string geometry;
    ASSERT_TRUE(take("restored",
                     [&](const XScreenshot& shown) {
                         geometry = FocusedGeometry();
                         int x = 0, y = 0, w = 0, h = 0;
                         if (std::sscanf(geometry.c_str(), "%d %d %d %d", &x, &y, &w, &h) != 4 || w >= width)
                             return false;
                         return Count(shown, std::max(x + w - 30, 0), y + 2, std::min(x + w - 4, width), y + 26, Red) >
                                0;
                     }))
        << "the restored window " << geometry << " shows no close button";
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(geometry.c_str(), "%d %d %d %d", &x, &y, &w, &h), 4);
    ASSERT_TRUE(screen.Xdotool("mousemove " + std::to_string(x + w / 3) + " " + std::to_string(y + 10) +
                               " click --repeat 2 1 mousemove 5 300"));
    // The side column, folded away when the restored window was too small for it, is back in
    // the maximised window by itself, the advert page at its top again.
    const auto sideColumn = [&](const XScreenshot& shown) {
        return Count(shown, g.right + 10, 60, width - 10, height / 4, Light, 2) > 1000;
    };
    ASSERT_TRUE(take("maximised-again", [&](const XScreenshot& shown) {
        return FocusedGeometry() == "0 0 " + std::to_string(width) + " " + std::to_string(height) && sideColumn(shown);
    })) << "the maximised window shows no side column";

    // The countdown's end continues by itself (however long restoring took) into the second
    // bout, which opens with a tribute. (Whose it is follows from the robots' and trustee's
    // play, which the timing sways: the player's own tribute is pictured in the in-process
    // gallery.)
    ASSERT_NE(server("tribute kind="), "");
    ASSERT_TRUE(take("tribute", middleDrawn));

    // The player asks to leave the second bout; the robots agree, their answers come as chat
    // lines and the server lets him go.
    const std::optional<XScreenshot> asked = AskToLeave(pictures, "leave-request");
    ASSERT_TRUE(asked);
    ASSERT_NE(server("leave granted chair=0"), "");
    ASSERT_TRUE(take("leave-agreed", [&](const XScreenshot& shown) {
        return Differing(shown, *asked, g.right + 10, height / 2, width - 10, height - 60) > 50;
    }));
}

GALLERY_SIZES(GalleryTable);

} // namespace
