// Notifications come from the game server: arbitrary ids and bodies go to the sink's
// dispatch, with a scene whose objects read every byte that an event hands them up to the
// length it carries. Nothing may read or write outside the body or the application's tables.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/objects/UIObject.h"
#include "framework/connection/GameConnection.h"
#include "framework/notify/GameNotify.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzCheck.h"
#include "tests/framework/scene/RecordingScene.h"

namespace {

const uint32_t kIds[] = {201200, 201210, 201212, 201213, 210530, 211000, 211010, 211011, 211020, 211025, 211028, 211030,
                         211110, 211120, 211130, 211132, 211134, 211136, 211137, 211138, 211150, 211170, 211190, 211191,
                         211199, 211200, 211201, 211202, 211203, 211204, 211205, 211206, 211210, 211220, 211230, 211241,
                         211242, 211243, 211400, 211410, 211430, 211440, 211510, 211600, 211601, 211700, 211800, 211900,
                         211910, 211920, 211930, 211931, 214100, 214101, 214102, 214103, 214110, 60031};

// Reads the body an event carries, to the length in its second word.
class Reader : public UIObject {
public:
    DWORD OnEvent(const ObjectEvent& event) override
    {
        if (event.dwEventId == 80000057) {
            sum += static_cast<unsigned>(std::strlen(ParamPtr<const char>(event.param1)));
        } else if (event.dwEventId == 80000060) {
            char* text = ParamPtr<char>(event.param1);
            sum += static_cast<unsigned>(std::strlen(text));
            delete[] text;
        } else if (event.dwEventId != 80000028 && event.param1 != 0) {
            const BYTE* p = ParamPtr<const BYTE>(event.param1);
            for (EngineParam i = 0; i < event.param2; ++i)
                sum += p[i];
        }
        return 1;
    }
    // Kept, so that the reads above stay.
    unsigned sum = 0;
};

class NullConnection : public CGameConnection {
public:
    NullConnection() : CGameConnection(nullptr, 0, 0, 0) {}
    BOOL ReportNotifyFailure(DWORD, const void*, DWORD, const LastNotifyRecord&) override { return TRUE; }
};

class NotifyApp : public FuzzApp {
public:
    WindowObject* GetGameFrame() override { return &scene; }
    GameObject* GetGameView() override { return &view; }
    GameObject* GetSubSystem() override { return &subSystem; }
    CGameConnection* GetConnection() override { return &connection; }
    CGameNotify* GetNotify() override { return &notify; }

    RecordingScene scene;
    Reader view;
    Reader subSystem;
    NullConnection connection;
    CGameNotify notify;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    NotifyApp& app = HallApp<NotifyApp>();
    uint32_t id = kIds[data[0] % std::size(kIds)];
    size_t skip = 1;
    // One input in eight names its own id.
    if (data[0] >= 224 && size >= 5) {
        std::memcpy(&id, data + 1, sizeof id);
        skip = 5;
    }
    // An exact heap copy, so that a read past the body is caught.
    const size_t n = size - skip;
    std::vector<BYTE> body(data + skip, data + size);
    app.notify.DispatchNotify(id, n ? body.data() : nullptr, static_cast<int>(n));
    app.notify.NoteDispatched(id, n ? body.data() : nullptr, static_cast<int>(n));
    app.scene.calls.clear();
    app.scene.sounds.clear();
    Check(app.GetTableChairs() >= 0 && app.GetTableChairs() <= PLAYER_CHAIR_MAX);
    Check(app.GetChairNO() >= -1 && app.GetChairNO() < PLAYER_CHAIR_MAX);
    Check(app.GetMatchRankHead().nEntryCount >= 0 && app.GetMatchRankHead().nEntryCount <= MATCH_RANK_MAX);
    Check(app.GetAdvertAddress().size() < ADVERT_ADDRESS_SIZE);
    return 0;
}
