#pragma once
// The game server's table in the test process on a stepped clock: the room and the rules'
// settings files of a real run (ServerFolder), its event lines kept as the process would print
// them, and the clock moved in the server's own ticks, so a round of robots that takes a
// minute of think times and decision clocks plays in a moment. No sockets: what the table
// sends is dropped (a round of robots has no connection to send to).

#include <gtest/gtest.h>

#include "platform/win/Clock.h"
#include "standins/gameserver/GameServerSettings.h"
#include "standins/gameserver/TableServer.h"
#include "standins/room/RoomIni.h"
#include "tests/standins/GameServerRun.h"

#include <memory>
#include <string>
#include <vector>

namespace gstest {

class SteppedServer {
public:
    // The room file (GBK) in a folder of its own; bFast and nSeed as --fast and --seed.
    SteppedServer(const std::string& gbkRoom, uint32_t nSeed, int nSeries, bool bFast = true)
    {
        m_folder.WriteRoom(gbkRoom);
        const std::string hall = m_folder.root.string() + "/";
        std::string error;
        if (!LoadRoomConfig(hall + "room.ini", hall, m_room, error)) {
            ADD_FAILURE() << error;
            return;
        }
        m_settings.bFast = bFast;
        m_settings.bSeeded = true;
        m_settings.nSeed = nSeed;
        LoadGameServerSettings(hall + "room.ini", m_settings);
        EXPECT_TRUE(WriteRulesSettings(hall, m_room.nRoomID, m_settings, nSeries));
        EXPECT_TRUE(m_store.Load(error)) << error;
        m_table = std::make_unique<CTableServer>(
            m_room, m_settings, m_store, m_link, [] { return GetTickCount64(); },
            [this](const std::string& line) { m_lines.push_back(line); });
    }

    // Moves the clock tick by tick until a line not taken yet holds the text, and takes it;
    // empty when none comes within the bound of clock time.
    std::string Wait(const std::string& part, uint64_t boundMs = 15000)
    {
        for (uint64_t waited = 0;; waited += kTickMs) {
            for (; m_nTaken < m_lines.size(); ++m_nTaken)
                if (m_lines[m_nTaken].find(part) != std::string::npos)
                    return m_lines[m_nTaken++];
            if (!m_table || waited >= boundMs)
                return {};
            m_clock.Advance(kTickMs);
            m_table->OnTick(GetTickCount64());
        }
    }
    bool Saw(const std::string& part) const
    {
        for (const std::string& line : m_lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string All() const
    {
        std::string all;
        for (const std::string& line : m_lines)
            all += line + "\n";
        return all;
    }

private:
    static constexpr uint64_t kTickMs = 50; // the server's timer

    class DroppingLink : public IServerLink {
    public:
        void Reply(uint32_t, const NetMsgHeader&, uint32_t, uint32_t, const void*, uint32_t) override {}
        void Notify(uint32_t, uint32_t, const void*, uint32_t) override {}
        void Drop(uint32_t) override {}
    };

    SteppedClock m_clock{1000000};
    ServerFolder m_folder;
    RoomConfig m_room;
    GameServerSettings m_settings;
    CSafeBoxStore m_store{(m_folder.root / "safebox.dat").string()};
    DroppingLink m_link;
    std::vector<std::string> m_lines;
    size_t m_nTaken = 0;
    std::unique_ptr<CTableServer> m_table; // last: it logs into m_lines and sends through m_link
};

} // namespace gstest
