// Drives the game server's table with a stream of requests: each takes a connection (1 to
// 4), a request id from the framework's and the card table's lists (or any id), a reply-wanted
// flag, a step of the clock (the round's waits, robots and time-outs) and a body. The room has
// two seated users, three robots and a watcher, one user with a protection password.

#include <cstdint>
#include <cstring>
#include <string>

#include "cardtable/protocol/CardLayerIds.h"
#include "cardtable/protocol/GameRecords.h"
#include "framework/protocol/RequestIds.h"
#include "standins/gameserver/TableServer.h"

namespace {

class NullLink : public IServerLink {
public:
    void Reply(uint32_t, const NetMsgHeader&, uint32_t, uint32_t, const void* pBody, uint32_t nLength) override
    {
        Touch(pBody, nLength);
    }
    void Notify(uint32_t, uint32_t, const void* pBody, uint32_t nLength) override { Touch(pBody, nLength); }
    void Drop(uint32_t) override {}

private:
    static void Touch(const void* pBody, uint32_t nLength)
    {
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; pBody && i < nLength; ++i)
            sum = sum + static_cast<const uint8_t*>(pBody)[i];
    }
};

RoomConfig MakeRoom()
{
    RoomConfig room;
    room.nRoomID = 1001;
    room.dwOptions = 0x4;
    room.seats[0].nUserID = 11;
    room.seats[0].nSilver = 5000;
    room.seats[0].strProtect = "12345678";
    room.seats[1].nUserID = 12;
    room.seats[1].nChair = 1;
    room.seats[1].nSilver = 100;
    for (int c = 2; c < ROOM_SEATS; ++c) {
        room.seats[c].nUserID = 20000 + c;
        room.seats[c].nChair = c;
        room.seats[c].bRobot = true;
    }
    RoomUser watcher;
    watcher.nUserID = 31;
    watcher.nChair = 0;
    room.watchers.push_back(watcher);
    return room;
}

const uint32_t kIds[] = {REQ_CHECK_VERSION,
                         REQ_ENTER_GAME,
                         REQ_MATCH_LOGIN,
                         REQ_QUIT_TABLE,
                         REQ_LEAVE_GAME,
                         REQ_QUERY_PLAYING,
                         REQ_TABLE_INFO,
                         REQ_START_WITH_SILVER_CHECK,
                         REQ_AUTO_START,
                         REQ_CHANGE_TABLE,
                         REQ_CHAT,
                         REQ_CHAT_201210,
                         REQ_CALL_PLAYER,
                         REQ_LEAVE_WITH_REASON,
                         REQ_ANSWER_LEAVE,
                         REQ_QUERY_SAFEBOX,
                         REQ_QUERY_PROTECTION,
                         REQ_SAVE_TO_SAFEBOX,
                         REQ_TAKE_FROM_SAFEBOX,
                         REQ_SILVER_REWARD,
                         REQ_ALLOWANCE_QUERY,
                         REQ_ALLOWANCE_CLAIM,
                         REQ_ALLOWANCE_CLAIM_EX,
                         REQ_START_GAME,
                         REQ_USER_DETAIL,
                         REQ_WATCH_PERMISSION,
                         REQ_THROW_CARDS,
                         REQ_PASS_CARDS,
                         REQ_GAME_RELAY,
                         REQ_SEE_CARDS,
                         GR_CHECK_CARDS,
                         GR_READY_TIMEOUT};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const RoomConfig room = MakeRoom();
    GameServerSettings settings;
    settings.bFast = true;
    settings.bSeeded = true;
    settings.nMaxSilver = 100000;
    settings.nDailyLimit = 50000;
    CTableStores stores("");
    NullLink link;
    uint64_t nNow = 0;
    CTableServer table(
        room, settings, stores, link, [&] { return nNow; }, nullptr);
    while (size >= 4) {
        const uint8_t nConn = static_cast<uint8_t>(data[0] % 4 + 1);
        const uint32_t nId = data[1] < 200 ? kIds[data[1] % (sizeof kIds / sizeof kIds[0])] : 200000u + data[1];
        const bool bWantReply = data[2] & 1;
        if (data[2] & 2)
            table.SetPlaying((data[2] & 4) != 0);
        if (data[2] & 8)
            table.OnClosed(nConn);
        nNow += data[2] * 1000ull;
        table.OnTick(nNow);
        const size_t nLength = data[3] * 2u < size - 4 ? data[3] * 2u : size - 4;
        NetMsgHeader header{};
        header.dwMsgId = 1;
        header.dwWantReply = bWantReply;
        table.Handle(nConn, header, nId, nLength ? data + 4 : nullptr, static_cast<uint32_t>(nLength));
        data += 4 + nLength;
        size -= 4 + nLength;
    }
    return 0;
}
