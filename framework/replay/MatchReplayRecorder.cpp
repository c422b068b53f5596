#include "framework/replay/MatchReplayRecorder.h"

#include <cstring>

#include "engine/util/EnginePath.h"
#include "framework/app/GameApp.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrame.h"
#include "net/FtpUpload.h"
#include "net/Log.h"
#include "platform/win/Profile.h"

namespace {

int ClampedSeats(int n) { return n < 0 ? 0 : (n > REPLAY_CHAIR_MAX ? REPLAY_CHAIR_MAX : n); }

// A text of the table header at byte `at` (terminated within the header or cut at its end).
template <size_t N> void CopyHeaderText(char (&field)[N], const TableHeader& header, size_t at)
{
    const char* pText = reinterpret_cast<const char*>(&header) + at;
    const size_t nRoom = sizeof header - at;
    SetFieldText(field, std::string(pText, strnlen(pText, nRoom)));
}

// A text of the record back into the table header at byte `at`, cut to end within the header.
template <size_t N> void PutHeaderText(TableHeader& header, size_t at, const char (&field)[N])
{
    char* pText = reinterpret_cast<char*>(&header) + at;
    const size_t nRoom = sizeof header - at;
    const std::string text = FieldText(field);
    const size_t n = text.size() < nRoom - 1 ? text.size() : nRoom - 1;
    std::memcpy(pText, text.data(), n);
    std::memset(pText + n, 0, nRoom - n);
}

constexpr int TABLE_HEADER_WORD29 = 29 - 5; // index in nWords5

} // namespace

std::string GetReplayUploadServer()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return {};
    char szServer[128] = {};
    GetPrivateProfileStringA("REPLAY", "Ftp", "", szServer, sizeof szServer, pApp->GetGameIniPath().c_str());
    return szServer;
}

void CMatchReplayRecorder::Start()
{
    MatchReplayHeader header{};
    if (CGameApp* pApp = CGameApp::Current()) {
        std::memcpy(header.szMagic, REPLAY_MAGIC, sizeof header.szMagic);
        SetFieldText(header.szCodeName, pApp->GetGameCodeName());
        header.nMajorVersion = pApp->GetMajorVersion();
        header.nMinorVersion = pApp->GetMinorVersion();
        header.nUserID = pApp->GetUserID();
        header.nChairNO = pApp->GetChairNO();
        SetFieldText(header.szMatchName, pApp->GetMatchName());
        header.nTableWord = pApp->GetTableHeaderWord61();
    }
    header.nMarkOffset = REPLAY_NO_MARK;
    GetReplayDateTime(&header.nStartDate, &header.nStartTime);
    BeginImage(&header);
}

void CMatchReplayRecorder::WriteTable()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const TableHeader& header = pApp->GetTableHeader();
    MatchReplayTableRecord record{};
    record.nRoomID = header.nRoomID;
    record.nTableWord = header.nTableWord;
    record.nTableNO = header.nTableNO;
    record.nSeatCount = ClampedSeats(header.nSeatCount);
    std::memcpy(record.nHeaderWords29, &header.nWords5[TABLE_HEADER_WORD29], sizeof record.nHeaderWords29);
    CopyHeaderText(record.szText144, header, TABLE_HEADER_TEXT144_AT);
    CopyHeaderText(record.szText160, header, TABLE_HEADER_TEXT160_AT);
    if (!CanAppend(sizeof record + int64_t{sizeof(MatchReplayChairRecord)} * record.nSeatCount))
        return;
    Append(&record, sizeof record);
    for (int i = 0; i < record.nSeatCount; ++i)
        WriteChair(i);
}

void CMatchReplayRecorder::WriteChair(int nChair)
{
    CGameApp* pApp = CGameApp::Current();
    MatchReplayChairRecord chair{};
    if (const SeatRecord* pSeat = pApp ? pApp->GetSeat(nChair) : nullptr) {
        chair.nUserID = pSeat->nUserID;
        chair.dwFlags = pSeat->dwFlags;
        chair.nInfoWord68 = pSeat->nInfoWord68;
        chair.nInfoWord72 = pSeat->nInfoWord72;
        chair.nCharacterID = pSeat->nCharacterID;
        std::memcpy(chair.szUserName, pSeat->szUserName, sizeof chair.szUserName);
        std::memcpy(chair.szNickName, pSeat->szNickName, sizeof chair.szNickName);
        chair.nBadge = pSeat->nBadge;
        chair.nRankPoints = pSeat->nRankPoints;
        chair.nWord264 = pSeat->nWord264;
        chair.nRankKey = pSeat->nRankKey;
        chair.nPointsA = pSeat->nPointsA;
        chair.nPointsB = pSeat->nPointsB;
        chair.nWins = pSeat->nWins;
        chair.nLosses = pSeat->nLosses;
        chair.nDraws = pSeat->nDraws;
        chair.nBouts = pSeat->nBouts;
        chair.nBreakOff = pSeat->nBreakOff;
    }
    if (CanAppend(sizeof chair))
        Append(&chair, sizeof chair);
}

std::string CMatchReplayRecorder::SaveReplay(BOOL bWrite)
{
    std::string strPath;
    const BOOL bWritten = SaveImage(bWrite, strPath);
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || pApp->GetTableOption() == 0)
        return strPath;
    if (!bWritten) {
        LogPrintf("replay: %s not uploaded: the file was not written", strPath.c_str());
        return strPath;
    }
    const std::string strServer = GetReplayUploadServer();
    if (strServer.empty())
        return strPath;
    char szRemote[kEnginePathMax] = {};
    GetFileNamePart(strPath.c_str(), szRemote);
    if (HANDLE hThread = StartFtpUpload(strPath.c_str(), strServer.c_str(), "", szRemote, "", "", nullptr, 0))
        CloseHandle(hThread);
    else
        LogPrintf("replay: upload of %s to %s not started", strPath.c_str(), strServer.c_str());
    return strPath;
}

void CMatchReplayRecorder::BeginPlayback()
{
    CGameApp* pApp = CGameApp::Current();
    const BYTE* pTable = GetTableRecord();
    if (!pApp || !pTable)
        return;
    MatchReplayTableRecord record{};
    std::memcpy(&record, pTable, sizeof record);
    TableHeader header = pApp->GetTableHeader();
    header.nRoomID = record.nRoomID;
    header.nTableWord = record.nTableWord;
    header.nTableNO = record.nTableNO;
    header.nSeatCount = record.nSeatCount;
    std::memcpy(&header.nWords5[TABLE_HEADER_WORD29], record.nHeaderWords29, sizeof record.nHeaderWords29);
    PutHeaderText(header, TABLE_HEADER_TEXT144_AT, record.szText144);
    PutHeaderText(header, TABLE_HEADER_TEXT160_AT, record.szText160);
    pApp->SetReplayTableHeader(header);
    for (int i = 0; i < GetChairCount(); ++i) {
        const BYTE* pChair = GetChairRecord(i);
        SeatRecord* pSeat = pApp->GetSeat(i);
        PlayerRecord* pPlayer = pApp->GetPlayer(i);
        if (!pChair || !pSeat || !pPlayer)
            break;
        MatchReplayChairRecord chair{};
        std::memcpy(&chair, pChair, sizeof chair);
        pSeat->nUserID = chair.nUserID;
        pSeat->dwFlags = chair.dwFlags;
        pSeat->nInfoWord68 = chair.nInfoWord68;
        pSeat->nInfoWord72 = chair.nInfoWord72;
        pSeat->nCharacterID = chair.nCharacterID;
        std::memcpy(pSeat->szUserName, chair.szUserName, sizeof pSeat->szUserName);
        std::memcpy(pSeat->szNickName, chair.szNickName, sizeof pSeat->szNickName);
        pSeat->nBadge = chair.nBadge;
        pSeat->nRankPoints = chair.nRankPoints;
        pSeat->nWord264 = chair.nWord264;
        pSeat->nRankKey = chair.nRankKey;
        pSeat->nPointsA = chair.nPointsA;
        pSeat->nPointsB = chair.nPointsB;
        pSeat->nWins = chair.nWins;
        pSeat->nLosses = chair.nLosses;
        pSeat->nDraws = chair.nDraws;
        pSeat->nBouts = chair.nBouts;
        pSeat->nBreakOff = chair.nBreakOff;
        pApp->SeatToPlayerRecord(*pPlayer, *pSeat, i, pApp->GetTableNO());
    }
    // The elimination round of the match scene shows the replayed table.
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->ShowEliminationRound();
    RewindToEvents();
}
