// Throw requests from a client are outside input to the rules: arbitrary
// 320-byte records go to the round driver of a dealt round, between robot
// moves that keep the round going. Whatever is accepted, the deck stays whole
// and the turn never rests on an empty hand.

#include "fuzz/FuzzCheck.h"
#include "rules/RoundDriver.h"
#include "rules/RoundRobot.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

int32_t CardsInPlay(CVkBrTable& table)
{
    int32_t n = 0;
    for (const CardRecord& r : table.GetTableInfo()->CardRecords)
        n += r.nState == CS_IN_HAND || r.nState == CS_THROWN || r.nState == CS_THROWN_OLD ? 1 : 0;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto table = std::make_unique<CVkBrTable>();
    CRoundDriver driver(*table);
    for (int32_t c = 0; c < 5; ++c) {
        auto* p = new CGamePlayer;
        p->nUserID = 100 + c;
        p->nChairNO = c;
        p->nScore = 1000;
        p->nSeedA = 7 * c + 1;
        p->nSeedB = 3;
        if (table->AddPlayer(p) <= 0) {
            delete p;
            return 0;
        }
    }
    GameStartArgs args;
    args.nLeastScore = INT_MIN;
    args.nMostScore = INT_MAX;
    args.nMostPlayerBouts = INT_MAX;
    args.nMostTableBouts = INT_MAX;
    int32_t chair = -1;
    if (driver.StartRound(args, &chair) != 1)
        return 0;
    CVkBrTable::RoundSetup setup{
        MODE_ALONE_OPEN, 0, 0, -1, {ROLE_LANDLORD, ROLE_OTHER, ROLE_OTHER, ROLE_OTHER, ROLE_OTHER}, 1};
    if (!driver.BeginThrowing(setup))
        return 0;

    while (size >= sizeof(CardsThrow)) {
        CardsThrow request;
        std::memcpy(&request, data, sizeof request);
        data += sizeof request;
        size -= sizeof request;
        int32_t current = table->GetCurrentChair();
        if (request.nReserved1 & 1)
            request.nChairNO = current; // mostly the chair whose turn it is
        if (driver.Throw(&request) == CRoundDriver::RD_ROUND_OVER)
            return 0;
        Check(CardsInPlay(*table) == 216);
        // A robot move, so later requests meet later states of the round.
        current = table->GetCurrentChair();
        Check(current >= 0 && current < 5 && table->GetHandCount(current) > 0);
        CardsThrow robot{};
        if (ChooseRobotThrow(*table, current, &robot)) {
            if (driver.Throw(&robot) == CRoundDriver::RD_ROUND_OVER)
                return 0;
        } else {
            CardsPass pass{};
            pass.nChairNO = current;
            driver.Pass(&pass);
        }
        Check(CardsInPlay(*table) == 216);
    }
    return 0;
}
