// Replay files come from anywhere: arbitrary bytes go to both recorders' readers, and what
// they take is walked through: every event, the mark, the chairs, seeks and steps back.
// Nothing may be read or written past a record. Half the inputs are a body instead: deflated
// under a header that counts its events, so mutations reach the events and not only the
// header and the zlib stream.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/util/ZlibBuffer.h"
#include "framework/replay/MatchReplayRecorder.h"
#include "framework/replay/ReplayImage.h"
#include "framework/replay/ReplayLayout.h"
#include "framework/replay/ReplayRecorder.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzCheck.h"

namespace {

class ReplayApp : public FuzzApp {
public:
    ReplayApp() : FuzzApp("vkbr") {}
};

ReplayApp& App() { return HallApp<ReplayApp>(); }

void Walk(CLayoutRecorder& recorder, const std::vector<BYTE>& data)
{
    if (!recorder.LoadReplay(data.data(), static_cast<int>(data.size()))) {
        Check(recorder.GetImage().GetLength() == 0);
        return;
    }
    Check(App().GetChairNO() >= -1 && App().GetChairNO() < PLAYER_CHAIR_MAX);
    Check(App().GetTableChairs() >= 0 && App().GetTableChairs() <= PLAYER_CHAIR_MAX);
    for (int i = -1; i <= REPLAY_CHAIR_MAX; ++i)
        recorder.GetChairRecord(i);
    recorder.GetMarkedRecord();
    int played = 0;
    while (recorder.PlayNextEvent() >= 0)
        ++played;
    Check(recorder.GetIndex() <= recorder.GetEventCount());
    recorder.SeekToTime(0);
    recorder.SeekToTime(recorder.GetPlayedTime() / 2 + 1);
    recorder.StepBack();
    recorder.SeekTo(recorder.GetEventCount());
    Check(played <= recorder.GetEventCount());
}

// A file of the layout around the body: the code name, the own chair and the mark from the
// first bytes, as many events as lie whole in the body, the body deflated.
std::vector<BYTE> FileOfBody(const ReplayLayout& layout, const BYTE* data, size_t size)
{
    int32_t nChair = -1, nMark = REPLAY_NO_MARK;
    if (size >= 2) {
        nChair = static_cast<int8_t>(data[0]);
        nMark = data[1] == 0 ? REPLAY_NO_MARK : layout.nHeaderSize + layout.nTableSize + data[1];
        data += 2;
        size -= 2;
    }
    ByteBuffer image;
    std::vector<BYTE> header(static_cast<size_t>(layout.nHeaderSize));
    std::memcpy(header.data() + layout.nCodeNameAt, "vkbr", 4);
    image.Write(header.data(), layout.nHeaderSize);
    image.Write(data, static_cast<int32_t>(size));
    WriteImageWord(image, layout.nBodyLengthAt, static_cast<int32_t>(size));
    WriteImageWord(image, layout.nChairNOAt, nChair);
    WriteImageWord(image, layout.nMarkAt, nMark);
    int32_t nEvents = 0;
    ReplayEventHead head{};
    const BYTE* pBody = nullptr;
    for (int32_t at = ReplayEventsOffset(image, layout);
         at >= layout.nHeaderSize && ReadReplayEvent(image, at, &head, &pBody);
         at += static_cast<int32_t>(sizeof head) + head.nLength)
        ++nEvents;
    WriteImageWord(image, layout.nEventCountAt, nEvents);
    DWORD nPacked = 0;
    const std::unique_ptr<BYTE[]> packed =
        CompressBuffer(&nPacked, image.GetData() + layout.nHeaderSize, static_cast<DWORD>(size));
    std::vector<BYTE> file(image.GetData(), image.GetData() + layout.nHeaderSize);
    if (packed)
        file.insert(file.end(), packed.get(), packed.get() + nPacked);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    App();
    static CReplayRecorder* ordinary = new CReplayRecorder;
    static CMatchReplayRecorder* match = new CMatchReplayRecorder;
    if (size == 0 || size > (1u << 20))
        return 0;
    if (data[0] & 1) {
        Walk(*ordinary, FileOfBody(ORDINARY_REPLAY_LAYOUT, data + 1, size - 1));
        Walk(*match, FileOfBody(MATCH_REPLAY_LAYOUT, data + 1, size - 1));
        return 0;
    }
    const std::vector<BYTE> file(data + 1, data + size);
    Walk(*ordinary, file);
    Walk(*match, file);
    return 0;
}
