#pragma once
// The fields that the player, player-info and replay-chair records share by name: who the
// player is, the chair, the character, the names and the scores. Each record's own words are
// copied by its caller.

#include <cstring>

template <class To, class From> void CopySharedPlayerFields(To& to, const From& from)
{
    static_assert(sizeof to.szUserName == sizeof from.szUserName && sizeof to.szNickName == sizeof from.szNickName);
    to.nUserID = from.nUserID;
    to.dwFlags = from.dwFlags;
    to.nStatus = from.nStatus;
    to.nChairNO = from.nChairNO;
    to.nCharacterID = from.nCharacterID;
    std::memcpy(to.szUserName, from.szUserName, sizeof to.szUserName);
    std::memcpy(to.szNickName, from.szNickName, sizeof to.szNickName);
    to.nSilver = from.nSilver;
    to.nLevel = from.nLevel;
    to.nScore = from.nScore;
    to.nBreakOff = from.nBreakOff;
    to.nWins = from.nWins;
    to.nLosses = from.nLosses;
    to.nDraws = from.nDraws;
    to.nBouts = from.nBouts;
    to.nOnlineSeconds = from.nOnlineSeconds;
}
