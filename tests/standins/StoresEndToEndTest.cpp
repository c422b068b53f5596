// What a player owns across the server program's ends and starts, in real processes: a
// restart (clean, or by kill -9 in the middle of safe-box transfers) keeps every player's game
// and box silver, and a relative hall folder either serves its room or refuses to start, never
// emptying the standings.

#include <gtest/gtest.h>

#include "framework/protocol/ReplyBodies.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/SilverRecords.h"
#include "standins/gameserver/TableStores.h"
#include "tests/standins/ServerFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <random>
#include <thread>

namespace {

using gstest::ServerRun;
using qrwtest::TempFolder;

constexpr int kPlayer = conntest::kUserId; // chair 3
constexpr int kOther = 70012;              // chair 1

std::string Room()
{
    return "[Room]\nID=307\nTitle=五人牌\nOptions=0x4\nTable=12\n[Server]\nMajor=3\nMinor=1\n"
           "[Seat1]\nUserID=70012\nName=乙\nSilver=300\n[Seat2]\nUserID=20002\nName=机器人\nRobot=1\n"
           "[Seat3]\nUserID=70011\nName=甲\nSilver=5000\nScore=42\nLevel=2\n";
}

// A player's silver in the game and in his safe box.
struct Owned {
    int32_t nGame = -1;
    int64_t nBox = -1;
    bool operator==(const Owned&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Owned& o) { return out << "game " << o.nGame << " box " << o.nBox; }

class StoresEndToEndTest : public gstest::ServerFixture {
protected:
    // What the stores of the hall folder hold for the user, as the server's next start reads them.
    Owned Stored(int32_t nUserID)
    {
        CTableStores stores(m_folder.root.string() + "/");
        std::string error;
        EXPECT_TRUE(stores.Load(error)) << error;
        EXPECT_EQ(stores.SettledUser(), 0) << "the server settled every transfer at its start";
        const UserStanding* pStanding = stores.Standings().Find(nUserID);
        return {pStanding ? pStanding->nSilver : -1, stores.Boxes().Account(nUserID).nBalance};
    }
    // What the user sees: the game silver the table tells on his entering, and the box's balance.
    Owned Seen(int32_t nUserID, int32_t nChair)
    {
        Client& c = Enter(nUserID, nChair);
        Owned seen;
        const std::string scores = Notice(c, NOTIFY_USER_SCORES);
        for (size_t at = sizeof(UserScoresHead); at + sizeof(UserScoreEntry) <= scores.size();
             at += sizeof(UserScoreEntry)) {
            UserScoreEntry entry{};
            std::memcpy(&entry, scores.data() + at, sizeof entry);
            if (entry.nUserID == nUserID)
                seen.nGame = entry.nSilver;
        }
        SafeBoxRecord box{};
        std::string error;
        EXPECT_TRUE(c.conn.QuerySafeBox(error, &box)) << error;
        seen.nBox = box.nBalance;
        return seen;
    }
    bool Save(Client& c, int32_t nAmount)
    {
        std::string error;
        DWORD dwCode = 0;
        return c.conn.SaveToSafeBox(error, &nAmount, &dwCode);
    }
    bool Take(Client& c, int32_t nAmount)
    {
        std::string error;
        return c.conn.TakeFromSafeBox(error, nAmount, 0);
    }
    void Restart()
    {
        m_clients.clear();
        m_notices.clear();
        m_server = std::make_unique<ServerRun>(m_folder);
        ASSERT_NE(m_server->nPort, 0) << m_server->All();
    }
};

TEST_F(StoresEndToEndTest, ARestartCleanOrByKillKeepsEveryPlayersGameAndBoxSilver)
{
    Start(Room());
    Client& player = Enter(kPlayer, 3);
    Client& other = Enter(kOther, 1);
    ASSERT_TRUE(Save(player, 1000));
    ASSERT_TRUE(Save(other, 100));
    Owned player4000{4000, 1000};
    Owned other200{200, 100};
    for (const bool bClean : {true, false}) {
        SCOPED_TRACE(bClean ? "a clean stop" : "kill -9");
        if (bClean)
            EXPECT_EQ(m_server->Stop(), 128 + SIGTERM);
        else
            m_server->Kill();
        Restart();
        EXPECT_EQ(Seen(kPlayer, 3), player4000);
        EXPECT_EQ(Seen(kOther, 1), other200);
        EXPECT_EQ(Stored(kPlayer), player4000);
        // The lobby reads the same standing.
        ASSERT_TRUE(Take(*m_clients.front(), 500));
        player4000 = {4500, 500};
    }
}

// Back and forth between the game and the box, and kill -9 at a random moment of one of the
// transfers (from its arrival on): after each start, box plus game is what it was, and the
// transfer in flight was made whole or not at all.
TEST_F(StoresEndToEndTest, KillsDuringTransfersLeaveBoxPlusGameWhole)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    Start(Room());
    Owned confirmed{5000, 0};
    int64_t nInFlight = 0; // the box's change by the transfer the kill met
    int nSettled = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        if (run)
            Restart();
        nSettled += m_server->Saw("transfer settled uid=70011");
        const Owned stored = Stored(kPlayer);
        ASSERT_EQ(stored.nGame + stored.nBox, 5000) << stored;
        const Owned applied{static_cast<int32_t>(confirmed.nGame - nInFlight), confirmed.nBox + nInFlight};
        ASSERT_TRUE(stored == confirmed || stored == applied) << stored << " after " << confirmed;
        EXPECT_FALSE(std::filesystem::exists(m_folder.root / TRANSFER_JOURNAL_FILE));
        confirmed = stored;

        Client& player = Enter(kPlayer, 3);
        const int nKillAt = static_cast<int>(random() % 6) + 1; // the transfer the kill meets
        const auto delay = std::chrono::microseconds(random() % 5000);
        std::thread killer([&] {
            for (int i = 0; i < nKillAt; ++i)
                if (m_server->Wait("request id=20004").empty())
                    break;                      // the wait failed: the kill still ends the run
            std::this_thread::sleep_for(delay); // not a wait: the moment of the kill
            m_server->Kill();
            // The request in flight ends now, not at its time-out.
            player.conn.Close();
        });
        for (int i = 0;; ++i) {
            nInFlight = i % 2 == 0 ? 100 : -100;
            if (!(nInFlight > 0 ? Save(player, 100) : Take(player, 100)))
                break;
            confirmed.nBox += nInFlight;
            confirmed.nGame -= static_cast<int32_t>(nInFlight);
        }
        killer.join();
    }
    Restart();
    const Owned stored = Stored(kPlayer);
    EXPECT_EQ(stored.nGame + stored.nBox, 5000) << stored;
    EXPECT_EQ(Seen(kPlayer, 3), stored);
    RecordProperty("settled_from_journal", nSettled);
}

// The hall folder named from another working folder: its room is served and its standings
// kept, or the start is refused with the reason, writing nothing.
TEST_F(StoresEndToEndTest, ARelativeHallFromAnotherFolderServesItsRoomOrRefusesToStart)
{
    m_folder.WriteRoom(Room());
    const std::string kept = "70011 4321 40 2 5 4 1 10\n";
    TempFolder::Write((m_folder.root / STANDING_FILE).string(), kept);
    const std::filesystem::path elsewhere = m_folder.root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    m_server = std::make_unique<ServerRun>(m_folder, std::vector<std::string>{"--hall", ".."}, true,
                                           ServerRun::InFolder(elsewhere.string()));
    ASSERT_NE(m_server->nPort, 0) << m_server->All();
    EXPECT_TRUE(m_server->Saw("room=307 table=12")) << m_server->All();
    EXPECT_TRUE(std::filesystem::exists(m_folder.root / "VkBrSvr.ini")) << "the rules' settings in the hall";
    EXPECT_EQ(Seen(kPlayer, 3), (Owned{4321, 0}));
    const std::string standings = TempFolder::Read((m_folder.root / STANDING_FILE).string());
    EXPECT_NE(standings.find(kept), std::string::npos) << "the known player kept: " << standings;
    EXPECT_NE(standings.find("70012 300 0 0 0 0 0 0\n"), std::string::npos) << "the new one seeded: " << standings;
    m_clients.clear();
    m_server.reset();

    // A hall without a room, and one whose room.ini cannot be read.
    const std::filesystem::path unreadable = m_folder.root / "unreadable";
    std::filesystem::create_directories(unreadable / "room.ini");
    TempFolder::Write((unreadable / STANDING_FILE).string(), kept);
    const struct {
        const char* hall;
        const char* reason;
    } refusals[] = {{"../missing", "no room file"}, {"../unreadable", "room.ini as a regular file"}};
    for (const auto& r : refusals) {
        ServerRun refused(m_folder, {"--hall", r.hall}, true, ServerRun::InFolder(elsewhere.string()));
        EXPECT_EQ(refused.nPort, 0) << r.hall;
        EXPECT_EQ(refused.WaitExit(), 1) << r.hall;
        EXPECT_TRUE(refused.Saw("gameserver failed: ")) << refused.All();
        EXPECT_TRUE(refused.Saw(r.reason)) << refused.All();
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "nothing written in the working folder";
    EXPECT_EQ(TempFolder::Read((unreadable / STANDING_FILE).string()), kept);
    EXPECT_FALSE(std::filesystem::exists(unreadable / "VkBrSvr.ini"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.root / "missing"));
}

} // namespace
