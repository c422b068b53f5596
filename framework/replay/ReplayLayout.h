#pragma once
// What the two replay layouts share, by place: the code that records, checks and walks an
// image reads the header's common fields and the record sizes from here.

#include <cstddef>
#include <cstdint>

#include "framework/protocol/ReplayRecords.h"

struct ReplayLayout {
    int32_t nHeaderSize;
    int32_t nTableSize;
    int32_t nChairSize;
    size_t nChairCountAt; // in the table record
    size_t nCodeNameAt;
    size_t nCodeNameSize;
    size_t nMajorAt;
    size_t nMinorAt;
    size_t nEventCountAt;
    size_t nLastTimeAt;
    size_t nMarkAt;
    size_t nBodyLengthAt;
    size_t nUserIDAt;
    size_t nChairNOAt;
    size_t nEndDateAt;
    size_t nEndTimeAt;
};

template <class Header, class Table, class Chair> constexpr ReplayLayout MakeReplayLayout(size_t nChairCountAt)
{
    return ReplayLayout{sizeof(Header),
                        sizeof(Table),
                        sizeof(Chair),
                        nChairCountAt,
                        offsetof(Header, szCodeName),
                        sizeof(Header::szCodeName),
                        offsetof(Header, nMajorVersion),
                        offsetof(Header, nMinorVersion),
                        offsetof(Header, nEventCount),
                        offsetof(Header, nLastTime),
                        offsetof(Header, nMarkOffset),
                        offsetof(Header, nBodyLength),
                        offsetof(Header, nUserID),
                        offsetof(Header, nChairNO),
                        offsetof(Header, nEndDate),
                        offsetof(Header, nEndTime)};
}

constexpr ReplayLayout ORDINARY_REPLAY_LAYOUT =
    MakeReplayLayout<ReplayHeader, ReplayTableRecord, ReplayChairRecord>(offsetof(ReplayTableRecord, nChairCount));
constexpr ReplayLayout MATCH_REPLAY_LAYOUT =
    MakeReplayLayout<MatchReplayHeader, MatchReplayTableRecord, MatchReplayChairRecord>(
        offsetof(MatchReplayTableRecord, nSeatCount));
