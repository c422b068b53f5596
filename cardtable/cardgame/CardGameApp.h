#pragma once
// CCardGameApp: the card-game layer of the application: it registers the replay file type
// and switches to replay mode when the command line names a replay file.

#include <string>
#include <thread>

#include "framework/app/GameApp.h"

class CCardGameConnection;

class CCardGameApp : public CGameApp {
public:
    using CGameApp::CGameApp;

    // Replay mode when the whole command line, quotes turned into blanks and trimmed, names
    // an existing file and ends in "lxrep".
    virtual void ParseReplayCommandLine();
    virtual BOOL IsRejectKanPaiAsk();
    virtual int GetThrowWait();
    virtual int GetLevelRank();
    virtual int GetMaxCardCount();

    // The running application as the card layer's, or null.
    static CCardGameApp* Current();
    // The application's connection as the card layer's, or null when it is of another kind.
    CCardGameConnection* GetCardConnection();

    // ".lxrep" opened by the hall's replay player, its command path quoted; a key that
    // cannot be made is skipped.
    static void RegisterReplayType();
    // RegisterReplayType on a thread of its own, joined when the application goes: each of its
    // writes replaces the registry file, which the file system puts on disk before that rename
    // ends (milliseconds each on a first start), and nothing at the table needs the type.
    void StartReplayTypeRegistration();
    // The replay argument of a command line (quotes turned into blanks, trimmed), or empty
    // when the line does not name an existing replay file.
    static std::string ReplayArgument(const std::string& line);

private:
    static void WriteReplayType(const std::string& hallDir);

    std::jthread m_replayTypeWriter;
};
