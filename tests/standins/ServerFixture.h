#pragma once
// The game server in a real process (GameServerRun.h) and clients of the framework's own
// connection at its table, for the tests that speak to it over its sockets.

#include <gtest/gtest.h>

#include "tests/framework/connection/ConnectionTestKit.h"
#include "tests/standins/GameServerRun.h"
#include "tests/standins/TableHost.h"
#include "tests/support/SystemFolder.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace gstest {

// Every client of a test shares the test thread's queue; notices are told apart by socket.
class ServerFixture : public ::testing::Test {
protected:
    struct Client {
        Client(int nUser, int nChair, bool bWatcher) : host(nUser, nChair, bWatcher, 5000) { conn.SetHost(&host); }
        TableHost host;
        conntest::TestConnection conn;
    };

    void SetUp() override
    {
        qrwtest::UseOwnSystemFolder("gs-system");
        RegisterSocketWndClass();
    }

    void Start(const std::string& room)
    {
        m_folder.WriteRoom(room);
        m_server = std::make_unique<ServerRun>(m_folder);
        ASSERT_NE(m_server->nPort, 0) << m_server->All();
    }

    Client& Connect(int nUser, int nChair, bool bWatcher = false)
    {
        m_clients.push_back(std::make_unique<Client>(nUser, nChair, bWatcher));
        Client& c = *m_clients.back();
        c.conn.UseCipherKey2();
        c.conn.SetOwnerThread(m_inbox.ThreadId());
        int nProxyFailed = 0;
        EXPECT_TRUE(c.conn.Connect("", "127.0.0.1", m_server->nPort, &nProxyFailed));
        return c;
    }

    // A bare socket connected to the server, without the greeting; INVALID_SOCKET when the
    // connect fails.
    SOCKET ConnectBare() const
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(m_server->nPort);
        at.sin_addr.s_addr = inet_addr("127.0.0.1");
        if (s != INVALID_SOCKET && connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
            closesocket(s);
            s = INVALID_SOCKET;
        }
        return s;
    }

    Client& Enter(int nUser, int nChair, bool bWatcher = false)
    {
        Client& c = Connect(nUser, nChair, bWatcher);
        std::string error;
        EXPECT_TRUE(c.conn.EnterGame(error)) << error << m_server->All();
        return c;
    }

    // The next notification id to that client (5 s at most); its body, or "" with id 0.
    std::string Notice(Client& c, uint32_t nId)
    {
        for (;;) {
            for (size_t i = 0; i < m_notices.size(); ++i)
                if (m_notices[i].header.dwSocketId == c.conn.GetSocketId() && m_notices[i].dwId == nId) {
                    const std::string body = m_notices[i].body;
                    m_notices.erase(m_notices.begin() + static_cast<long>(i));
                    return body;
                }
            sockettest::Notice notice;
            if (!m_inbox.Next(notice, 5000))
                return {};
            m_notices.push_back(notice);
        }
    }
    bool NoNotice(Client& c, uint32_t nId)
    {
        // A marker that passes every earlier message of the server: a reply to this client.
        c.conn.QueryPlaying();
        for (const sockettest::Notice& n : Drain())
            if (n.header.dwSocketId == c.conn.GetSocketId() && n.dwId == nId)
                return false;
        return true;
    }
    std::vector<sockettest::Notice> Drain()
    {
        sockettest::Notice notice;
        while (m_inbox.Next(notice, 200))
            m_notices.push_back(notice);
        return m_notices;
    }

    static int32_t Word(const std::string& body, size_t nOffset)
    {
        int32_t n = 0;
        if (body.size() >= nOffset + 4)
            std::memcpy(&n, body.data() + nOffset, 4);
        return n;
    }

    ServerFolder m_folder;
    std::unique_ptr<ServerRun> m_server;
    sockettest::ThreadInbox m_inbox;
    std::vector<sockettest::Notice> m_notices;
    std::vector<std::unique_ptr<Client>> m_clients;
};

} // namespace gstest
