#pragma once
// The stand-in lobby: owns the hall window, starts a client for every seat that a person
// plays and for every watcher, and plays the hall's side of every message the clients send.
// Runs on one thread with a platform message loop; records to the clients go through their
// outboxes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Window.h"
#include "standins/lobby/HallFiles.h"
#include "standins/lobby/RecordOutbox.h"
#include "standins/room/RoomIni.h"
#include "standins/room/StandingStore.h"

class CLobby {
public:
    // hall: the hall folder (GBK, with its trailing separator), where the game server keeps the
    // players' standing.
    CLobby(RoomConfig room, const std::string& hall, const HallKey& hallKey, bool bOpenPages);
    ~CLobby();

    // Makes and offers the hall window and starts the clients. false with a reason.
    bool Start(std::string& error);
    // Runs until the last client has ended. 0, or 1 when a client could not be started.
    int Run();

private:
    struct Client {
        RoomUser user;
        bool bWatcher = false;
        int nRoomID = 0;
        HWND hFrame = nullptr;
        bool bSaidGoodbye = false;
        int nMoveTo = 0; // a room to start the client in again once it ends
        std::unique_ptr<CRecordOutbox> frameBox;
        std::unique_ptr<CRecordOutbox> dialogBox;
    };

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

    void Launch(const RoomUser& user, bool bWatcher, int nRoomID);
    void LaunchWatchersWhenPlayersReady();
    Client* ClientOfWindow(HWND hWnd, const char* pszRequest, const char* pszWindow);
    Client* ClientOfProcess(DWORD dwPid);
    CRecordOutbox& Outbox(std::unique_ptr<CRecordOutbox>& box, HWND hTarget);
    void SendRecord(Client& client, uint32_t dwCode, const void* pRecord, size_t nLength, const std::string& what);
    std::vector<const RoomUser*> RunningWatchers() const;
    // The players' standing as the game server last wrote it; a bad file is logged and holds
    // nobody, so room.ini's values are told.
    const CStandingStore& Standings();

    void OnFrameReady(HWND hFrame, bool bMatchMessage);
    void OnSignRequest(HWND hDialog, uint32_t dwCookie);
    void OnPlayerDetail(HWND hFrame, int nUserID);
    void OnClientEnded(DWORD dwPid, int nCode);
    LRESULT OnCopyData(HWND hFrom, const COPYDATASTRUCT* data);
    LRESULT OnStatus(Client& client, const COPYDATASTRUCT* data);
    LRESULT OnPageRecord(Client& client, const std::vector<uint8_t>& plain);
    LRESULT OnRoomMove(Client& client, const std::vector<uint8_t>& plain);

    RoomConfig m_room;
    CStandingStore m_standings;
    HallKey m_key;
    bool m_bOpenPages;
    HWND m_hWnd = nullptr;     // the local window
    HWND m_hExposed = nullptr; // the handle the clients know
    std::map<DWORD, Client> m_clients;
    bool m_bWatchersStarted = false;
    bool m_bLaunchFailed = false;
};
