/*
 * Brings a table info to its resting state by zeroing it, then setting the fields whose default is
 * not zero.
 */
#include "rules/TableInfo.h"

#include <cstring>

#include "rules/CardHelpers.h"

void ResetTableInfo(TableInfo* info)
{
    if (info == nullptr)
        return;
    memset(info, 0, sizeof(*info));
    info->nLastThrowChair = -1;
    info->Start.nAllyChair = -1;
    info->nLevelRank = 1;
    FillMinusOne(info->Start.nDealtCards, UNITE_CARD_MAX);
    for (ChairTimes& times : info->chairTimes)
        times.nWait = 20;
}
