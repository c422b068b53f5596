#pragma once
// The game server's table in the test process on a stepped clock: the room and the rules'
// settings files of a real run (ServerFolder), its event lines kept as the process would print
// them, and the clock moved in the server's own ticks, so a round that takes a minute of think
// times and decision clocks plays in a moment. No sockets: a SteppedConnection hands its
// requests to the table and takes the replies; the notifications to every connection wait
// in one queue, in the order the table sent them, as they would in a client thread's queue.

#include <gtest/gtest.h>

#include "platform/win/Clock.h"
#include "standins/gameserver/GameServerSettings.h"
#include "standins/gameserver/TableServer.h"
#include "standins/room/RoomIni.h"
#include "tests/net/socket/SocketTestKit.h"
#include "tests/standins/GameServerRun.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gstest {

class SteppedServer {
public:
    // The room file (GBK) in a folder of its own (in the folder under); bFast, nSeed and
    // nSeries as --fast, --seed and --series.
    SteppedServer(const std::string& gbkRoom, uint32_t nSeed, int nSeries, bool bFast = true,
                  const fs::path& under = fs::temp_directory_path())
        : m_folder(under)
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
        EXPECT_TRUE(m_stores.Load(error)) << error;
        m_table = std::make_unique<CTableServer>(
            m_room, m_settings, m_stores, m_link, [] { return GetTickCount64(); },
            [this](const std::string& line) {
                m_lines.push_back({line, false});
            });
    }

    // One tick of the server's timer.
    void Step()
    {
        m_clock.Advance(kTickMs);
        if (m_table)
            m_table->OnTick(GetTickCount64());
    }

    // The players' standing as the server last wrote it, and the folder of the stores.
    std::string StandingFile() const { return (m_folder.root / STANDING_FILE).string(); }
    std::string Hall() const { return m_folder.root.string() + "/"; }

    //---- Connections ----

    // A new connection's id, as the listener accepts it.
    uint32_t Open()
    {
        m_open.insert(++m_nLastConn);
        return m_nLastConn;
    }
    bool IsOpen(uint32_t nConn) const { return m_open.count(nConn) != 0; }
    // The client closed: the table is told, as by the server's connections.
    void Close(uint32_t nConn)
    {
        if (m_open.erase(nConn) && m_table)
            m_table->OnClosed(nConn);
    }
    // One request; with bWantReply the clock runs until its reply or nTimeoutMs, as for a
    // client that waits (false when none came). The reply's code and body.
    bool Request(uint32_t nConn, bool bWantReply, uint32_t nId, const std::string& body, uint64_t nTimeoutMs,
                 uint32_t& nCode, std::string& reply)
    {
        if (!m_table || !IsOpen(nConn))
            return false;
        NetMsgHeader header{};
        header.dwWantReply = bWantReply ? 1 : 0;
        header.dwSocketId = nConn;
        m_link.Expect(nConn);
        m_table->Handle(nConn, header, nId, reinterpret_cast<const uint8_t*>(body.data()),
                        static_cast<uint32_t>(body.size()));
        for (uint64_t waited = 0; bWantReply && !m_link.Replied() && waited < nTimeoutMs && IsOpen(nConn);
             waited += kTickMs)
            Step();
        const bool bReplied = m_link.Take(nCode, reply);
        return !bWantReply || bReplied;
    }
    // The next notification to any connection, the clock moving tick by tick until one comes
    // within the bound of clock time; false when none does.
    bool NextNotice(sockettest::Notice& notice, uint64_t boundMs)
    {
        for (uint64_t waited = 0; m_link.notices.empty(); waited += kTickMs) {
            if (!m_table || waited >= boundMs)
                return false;
            Step();
        }
        notice = std::move(m_link.notices.front());
        m_link.notices.pop_front();
        return true;
    }

    //---- The event lines ----

    // The first line not taken yet that holds the text, taken now, the clock moving until one
    // comes within the bound of clock time; empty when none does.
    std::string Wait(const std::string& part, uint64_t boundMs = 15000) { return WaitAll({part}, boundMs); }
    // The same for a line that holds every part.
    std::string WaitAll(const std::vector<std::string>& parts, uint64_t boundMs = 15000)
    {
        for (uint64_t waited = 0;; waited += kTickMs) {
            for (Line& line : m_lines) {
                bool bAll = !line.bTaken;
                for (const std::string& part : parts)
                    bAll = bAll && line.text.find(part) != std::string::npos;
                if (bAll) {
                    line.bTaken = true;
                    return line.text;
                }
            }
            if (!m_table || waited >= boundMs)
                return {};
            Step();
        }
    }
    bool Saw(const std::string& part) const
    {
        for (const Line& line : m_lines)
            if (line.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string All() const
    {
        std::string all;
        for (const Line& line : m_lines)
            all += line.text + "\n";
        return all;
    }

private:
    static constexpr uint64_t kTickMs = 50; // the server's timer

    struct Line {
        std::string text;
        bool bTaken;
    };

    // What the table sends: the reply to the request being handled, and the notifications,
    // which reach only open connections (the robots have none).
    class Link : public IServerLink {
    public:
        explicit Link(SteppedServer& server) : m_server(server) {}
        void Expect(uint32_t nConn)
        {
            m_nConn = nConn;
            m_bReplied = false;
        }
        bool Replied() const { return m_bReplied; }
        bool Take(uint32_t& nCode, std::string& body)
        {
            nCode = m_nCode;
            body = std::move(m_body);
            m_nConn = 0;
            return std::exchange(m_bReplied, false);
        }
        void Reply(uint32_t nConn, const NetMsgHeader&, uint32_t, uint32_t nCode, const void* pBody,
                   uint32_t nLength) override
        {
            if (nConn != m_nConn || m_bReplied)
                return;
            m_bReplied = true;
            m_nCode = nCode;
            m_body.assign(static_cast<const char*>(pBody), pBody ? nLength : 0);
        }
        void Notify(uint32_t nConn, uint32_t nId, const void* pBody, uint32_t nLength) override
        {
            if (!m_server.IsOpen(nConn))
                return;
            sockettest::Notice notice{};
            notice.header.dwSocketId = nConn;
            notice.dwId = nId;
            notice.body.assign(static_cast<const char*>(pBody), pBody ? nLength : 0);
            notices.push_back(std::move(notice));
        }
        // A session replaced by a newer one: its connection is closed.
        void Drop(uint32_t nConn) override { m_server.Close(nConn); }

        std::deque<sockettest::Notice> notices;

    private:
        SteppedServer& m_server;
        uint32_t m_nConn = 0;
        bool m_bReplied = false;
        uint32_t m_nCode = 0;
        std::string m_body;
    };

    SteppedClock m_clock{1000000};
    ServerFolder m_folder;
    RoomConfig m_room;
    GameServerSettings m_settings;
    CTableStores m_stores{m_folder.root.string() + "/"};
    Link m_link{*this};
    std::set<uint32_t> m_open;
    uint32_t m_nLastConn = 0;
    std::vector<Line> m_lines;
    std::unique_ptr<CTableServer> m_table; // last: it logs into m_lines and sends through m_link
};

} // namespace gstest
