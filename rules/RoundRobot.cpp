/*
 * Picks a robot's move by asking the table's own recognition and search, so the request it fills
 * has the same form as a player's.
 */
#include "rules/RoundRobot.h"

#include <cstring>

BOOL ChooseRobotThrow(CVkBrTable& table, int32_t chair, CardsThrow* out)
{
    memset(out, 0, sizeof(*out));
    out->nChairNO = chair;
    out->nRoomID = -1;
    out->nTableNO = -1;
    int32_t hand[UNITE_CARD_MAX];
    FillMinusOne(hand, UNITE_CARD_MAX);
    int32_t n = table.GetHandCards(chair, hand);
    if (n == 0)
        return FALSE;
    int32_t counters[VALUE_COUNTERS] = {};
    table.CountCardsByValue(hand, n, counters, VALUE_COUNTERS);

    if (table.GetLastThrower() != -1) {
        // A copy is used because MatchUnite reads the set to beat from this argument and then
        // overwrites it with the answer.
        CardUnite unite = *table.GetLastThrow();
        if (!table.MatchUnite(hand, n, counters, VALUE_COUNTERS, &unite, 0))
            return FALSE;
        out->Unite = unite;
        return TRUE;
    }

    static const int32_t kLeadOrder[] = {
        3,           4, 5, 6, 7, 8, 9, 10, 11, 12, 13, VALUE_TWOS, VALUE_SMALL_JOKER, VALUE_BIG_JOKER, VALUE_SPECIAL,
        VALUE_THREES};
    for (int32_t index : kLeadOrder) {
        if (counters[index] == 0)
            continue;
        int32_t ids[UNITE_CARD_MAX];
        FillMinusOne(ids, UNITE_CARD_MAX);
        // Moves every card of the value, so the robot leads the whole group without splitting it.
        table.MoveValueCards(ids, UNITE_CARD_MAX, hand, n, index, counters[index]);
        UniteDetails details{};
        // The details start empty, so the recognised set lands in slot 0.
        if (!table.GetUniteDetails(ids, UNITE_CARD_MAX, &details, UT_SINGLE))
            return FALSE;
        out->Unite = details.uniteCards[0];
        return TRUE;
    }
    return FALSE;
}
