#pragma once
// The silver record of the replies that refuse entry for too little or too much silver.

#include <cstdint>

struct SilverLimitRecord {
    int32_t nReserved0[2];
    int32_t nSilver; // what the player carries
    int32_t nLimit;  // the room's minimum or maximum
};
static_assert(sizeof(SilverLimitRecord) == 16);
