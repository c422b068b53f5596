// Start-up blocks and the command line come from the hall, table blocks from the game server:
// arbitrary bytes go to every block reader of the application object, the first line of them
// to the command-line reader, and the state they leave is read back through the accessors.
// Counts, tables and chairs must stay within their ranges.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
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

// The input's first line as the hall's command line, when it has the fields that spare the
// question box: a line the reader takes leaves its table and chair in range.
void ReadCommandLine(FuzzApp& app, const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data),
                           std::find(data, data + std::min<size_t>(size, 1024), '\n') - data);
    if (line.find('\0') != std::string::npos || std::count(line.begin(), line.end(), '|') < 8)
        return;
    SetCommandLineA(line.c_str());
    if (app.ParseHallCommandLine()) {
        Check(app.GetHallTableNO() >= -1 && app.GetHallTableNO() <= HALL_TABLE_NO_MAX);
        Check(app.GetChairNO() >= -1 && app.GetChairNO() < PLAYER_CHAIR_MAX);
        Check(std::strlen(app.GetServerHost()) < 32 && std::strlen(app.GetTitle()) < 128);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp& app = HallApp<FuzzApp>();
    ReadCommandLine(app, data, size);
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
