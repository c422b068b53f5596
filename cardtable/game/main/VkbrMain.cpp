// The vkbr program: the game's application on the framework's start-up. The packet keys are
// the key file of the program folder.

#include <cstdio>

#include "cardtable/game/VkBrApp.h"
#include "framework/app/RunGameApp.h"
#include "net/PacketKeys.h"

namespace {

CGameApp* MakeApp() { return new CVkBrApp; }

} // namespace

int main()
{
    if (!LoadPacketKeyTable()) {
        std::fprintf(stderr, "vkbr: no packet-key table: %s is missing or unreadable in the program folder\n",
                     PACKET_KEY_FILE);
        return 3;
    }
    return RunGameApp(&MakeApp);
}
