/*
 * Records a table into the ordinary replay image and later restores the application from it.
 * Recording runs from the application's state outwards: Start lays down the header, WriteTable the
 * table record, and WriteChair one record per chair straight after it. Playback takes the same
 * path backwards: the table record goes to the application first, then each chair to its player,
 * then the scene is told and the events are rewound. Both directions rely on the chair count in
 * the table record matching the chair records behind it.
 */
#include "framework/replay/ReplayRecorder.h"

#include <cstring>

#include "engine/objects/Button.h"
#include "framework/app/GameApp.h"
#include "framework/app/PlayerFields.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameData.h"
#include "framework/scene/GameFrame.h"

void CReplayRecorder::Start()
{
    ReplayHeader header{};
    if (CGameApp* pApp = CGameApp::Current()) {
        std::memcpy(header.szMagic, REPLAY_MAGIC, sizeof header.szMagic);
        SetFieldText(header.szCodeName, pApp->GetGameCodeName());
        header.nHallGameID = pApp->GetHallArg1();
        header.nMajorVersion = pApp->GetMajorVersion();
        header.nMinorVersion = pApp->GetMinorVersion();
        header.nUserID = pApp->GetUserID();
        header.nChairNO = pApp->GetChairNO();
    }
    // Set outside the application block, so the header carries it and the start time even when no
    // application exists.
    header.nMarkOffset = REPLAY_NO_MARK;
    GetReplayDateTime(&header.nStartDate, &header.nStartTime);
    BeginImage(&header);
}

void CReplayRecorder::WriteTable()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    ReplayTableRecord record{};
    record.nRoomID = pApp->GetRoomID();
    record.nTableNO = pApp->GetTableNO();
    const int nChairs = pApp->GetChairCount();
    // The stored count also drives the chair loop below, so it is held between 0 and
    // REPLAY_CHAIR_MAX.
    record.nChairCount = nChairs < 0 ? 0 : (nChairs > REPLAY_CHAIR_MAX ? REPLAY_CHAIR_MAX : nChairs);
    record.dwRoomOptions = pApp->GetRoomOptions();
    record.bSilverRoom = pApp->IsSilverRoom() ? 1 : 0;
    if (CGameData* pData = pApp->GetGameData()) {
        record.nGameValues7[0] = pData->GetBoutNO();
        record.nGameValues7[1] = pData->GetFirstChair();
        record.nGameValues14[0] = pData->GetBaseScore();
        record.nGameValues14[1] = pData->GetBaseDeposit();
    }
    record.dwRoomConfigs = pApp->GetRoomConfigs();
    // Room is checked for the table and its chairs together, so no table record is written whose
    // chairs would not fit: four chairs need 216 + 4 * 192 = 984 bytes.
    if (!CanAppend(sizeof record + int64_t{sizeof(ReplayChairRecord)} * record.nChairCount))
        return;
    Append(&record, sizeof record);
    for (int i = 0; i < record.nChairCount; ++i)
        WriteChair(i);
}

void CReplayRecorder::WriteChair(int nChair)
{
    CGameApp* pApp = CGameApp::Current();
    ReplayChairRecord chair{};
    // A chair without a player is still written, as zeroes, so that the chairs after it keep their
    // index.
    if (const PlayerRecord* pPlayer = pApp ? pApp->GetPlayer(nChair) : nullptr) {
        CopySharedPlayerFields(chair, *pPlayer);
        chair.nInfoWord68 = pPlayer->nInfoWord68;
        chair.nInfoWord72 = pPlayer->nInfoWord72;
        std::memcpy(chair.szLevelName, pPlayer->szLevelName, sizeof chair.szLevelName);
    }
    if (CanAppend(sizeof chair))
        Append(&chair, sizeof chair);
}

std::string CReplayRecorder::SaveReplay(BOOL bWrite)
{
    std::string strPath;
    SaveImage(bWrite, strPath);
    return strPath;
}

void CReplayRecorder::BeginPlayback()
{
    CGameApp* pApp = CGameApp::Current();
    const BYTE* pTable = GetTableRecord();
    if (!pApp || !pTable)
        return;
    ReplayTableRecord record{};
    // Copying into a local record frees the read from the alignment of the image's bytes.
    std::memcpy(&record, pTable, sizeof record);
    pApp->SetRoomInfo(record);
    for (int i = 0; i < GetChairCount(); ++i) {
        const BYTE* pChair = GetChairRecord(i);
        PlayerRecord* pPlayer = pApp->GetPlayer(i);
        if (!pChair || !pPlayer)
            break;
        ReplayChairRecord chair{};
        std::memcpy(&chair, pChair, sizeof chair);
        pApp->ApplyReplayPlayer(*pPlayer, chair);
    }
    if (CGameFrame* pScene = pApp->GetFrameScene())
        pScene->RelayEvent80000003();
    RewindToEvents();
}

void CReplayRecorder::UpdateButtons()
{
    CLayoutRecorder::UpdateButtons();
    // This follows the base class's update, so the lock has the last word on the step-back button.
    if (m_bStepBackLock && m_pBtnPreStep)
        m_pBtnPreStep->Enable(FALSE);
}
