// A round's end on a real full disk (a small tmpfs), played against the server's table on the
// stepped clock: the table is told, the result is kept and written once the disk has room, and
// the next round waits for it.

#include "tests/standins/RoundTestKit.h"

#include "framework/protocol/NotifyIds.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestIds.h"
#include "tests/support/SmallDisk.h"

namespace {

using namespace roundtest;

constexpr int kHumanChair = 3;

// Every chair with 5000 silver, in a room that plays for it.
std::string SilverRoom()
{
    std::string room = Room({kHumanChair}, "SilverMultiplier=1\n");
    room.replace(room.find("Options=0\n"), 10, "Options=0x4\n");
    for (size_t at = room.find("Score=100\n"); at != std::string::npos; at = room.find("Score=100\n", at + 1))
        room.insert(at + 10, "Silver=5000\n");
    return room;
}

UserStanding Written(const std::string& path, int32_t nUserID)
{
    CStandingStore file(path);
    std::string error;
    EXPECT_TRUE(file.Load(error)) << error;
    const UserStanding* pStanding = file.Find(nUserID);
    return pStanding ? *pStanding : UserStanding{-1, -1, -1, -1, -1, -1, -1};
}

TEST_F(RoundTest, AFullDiskAtARoundsEndIsToldAndTheNextRoundWaitsForTheResultToBeWritten)
{
    qrwtest::SmallDisk disk;
    if (disk.Path().empty())
        GTEST_SKIP() << disk.Why();
    Start(SilverRoom(), 3, 0, disk.Path());
    ASSERT_NE(m_server->Wait("standings saved"), "") << "the seats' standing at the start";
    Seat& human = Join(kHuman, kHumanChair);
    EXPECT_EQ(Ready(human), REPLY_OK);
    ASSERT_NE(m_server->Wait("round starts"), "");
    ASSERT_TRUE(disk.Fill());
    PlayRound(human);
    ASSERT_TRUE(human.result);
    const VkBrGameResult first = *human.result;
    EXPECT_NE(m_server->Wait("standings not saved:"), "") << m_server->All();
    EXPECT_STREQ(As<ServerNoticeRecord>(Until(human, NOTIFY_SERVER_NOTICE)).szText,
                 "服务器暂时无法保存银子和成绩，保存之前不能开始下一局。");
    EXPECT_EQ(Written(m_server->StandingFile(), kHuman).nSilver, 5000) << "the disk holds the standing before";

    // Nothing else moves silver meanwhile, and the next round waits.
    EXPECT_EQ(Transfer(human, TRANSFER_TO_SAFEBOX, 100), CODE_SERVER_BUSY);
    EXPECT_EQ(Ready(human), REPLY_OK);
    EXPECT_NE(m_server->Wait("round waits: the last result is not saved"), "");
    EXPECT_EQ(m_server->Wait("round starts", 5000), "") << "a round started before the last one was written";

    disk.Free();
    EXPECT_NE(m_server->Wait("standings saved", 3000), "") << m_server->All();
    EXPECT_STREQ(As<ServerNoticeRecord>(Until(human, NOTIFY_SERVER_NOTICE)).szText,
                 "银子和成绩已保存，可以开始下一局。");
    Until(human, NOTIFY_GAME_START);
    for (int32_t c = 0; c < VKBR_CHAIRS; ++c)
        EXPECT_EQ(Written(m_server->StandingFile(), c == kHumanChair ? kHuman : 20000 + c).nSilver,
                  5000 + first.Base.nDepositDiffs[c])
            << "chair " << c;
}

} // namespace
