// Start-up blocks come from the hall and table blocks from the game server: arbitrary bytes
// go to every block reader of the application object, and the state they leave is read
// back through the accessors. Counts and chairs must stay within their tables.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzCheck.h"

namespace {

void ReadBack(FuzzApp& app)
{
    Check(app.GetTableChairs() >= 0 && app.GetTableChairs() <= PLAYER_CHAIR_MAX);
    Check(app.GetChairNO() >= -1 && app.GetChairNO() < PLAYER_CHAIR_MAX);
    size_t total = 0;
    for (int c = 0; c < PLAYER_CHAIR_MAX; ++c)
        total += app.GetChairDisplayName(c).size() + app.GetUserName(app.GetChairUserID(c)).size();
    for (int i = 0; i <= HALL_STRINGS_MAX; ++i)
        total += app.GetHallString(i).size();
    total += app.GetRoomName().size() + app.GetWelcomeName().size() + app.GetNoticeHost().size();
    total += app.GetAdvertUrl().size() + app.GetMatchName().size() + app.GetAwardUrl().size();
    Check(total < 1 << 20);
    app.FindAdjacentRoom(TRUE);
    app.FindAdjacentRoom(FALSE);
    app.SortMatchRanking();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp& app = HallApp<FuzzApp>();
    const std::vector<BYTE> block(data, data + size);
    const int n = static_cast<int>(size);
    app.ImportStartupBlock(block.data(), n);
    ReadBack(app);
    app.ApplyTablePlayers(block.data(), n);
    app.ApplyTableSeats(block.data(), n);
    app.ApplyOtherPlayers(block.data(), n);
    app.SetTableHeader(block.data(), n);
    app.OnMatchEntered(block.data(), n);
    ReadBack(app);
    app.ImportMatchStartupBlock(block.data(), n);
    ReadBack(app);
    return 0;
}
