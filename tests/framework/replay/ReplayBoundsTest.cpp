// A replay's size is bounded before its body is inflated: an event count past what the longest
// round records, or a body past the cap, is refused with little memory (the file of 22 million
// empty events among them), while a replay of as many events as the cap allows is recorded,
// read back and played to its end.

#include "tests/framework/replay/ReplayFileBytes.h"
#include "tests/framework/replay/ReplayFixture.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr size_t kHeaderSize = sizeof(ReplayHeader);
constexpr int kChairs = 5;
constexpr size_t kTablesSize = sizeof(ReplayTableRecord) + kChairs * sizeof(ReplayChairRecord);

// A field of /proc/self/status in kB (VmRSS now, VmHWM the peak since ResetPeak).
long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// The peak resident size starts again from the present one.
bool ResetPeak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// The body's bytes after the tables, `repeat` times `unit`, deflated as a stream, so that the
// test never holds the inflated body; the header's event count, body length and mark as given.
std::string StreamedFile(std::string header, const std::string& tables, const std::string& unit, int64_t repeat,
                         int32_t nCount, int32_t nBody)
{
    PutWord(header, offsetof(ReplayHeader, nEventCount), nCount);
    PutWord(header, offsetof(ReplayHeader, nMarkOffset), REPLAY_NO_MARK);
    PutWord(header, offsetof(ReplayHeader, nBodyLength), nBody);
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        return {};
    std::string chunk;
    for (int64_t i = 0; i < repeat && chunk.size() < (1u << 20); ++i)
        chunk += unit;
    const int64_t perChunk = static_cast<int64_t>(chunk.size() / unit.size());
    std::string file = header;
    char out[1 << 16];
    const auto pump = [&](const std::string& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            file.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    };
    pump(tables, Z_NO_FLUSH);
    for (int64_t left = repeat; left > 0; left -= perChunk)
        pump(left >= perChunk ? chunk : chunk.substr(0, static_cast<size_t>(left) * unit.size()), Z_NO_FLUSH);
    pump({}, Z_FINISH);
    deflateEnd(&z);
    return file;
}

std::string EventHead(uint32_t dwTime, uint32_t dwId, int32_t nLength)
{
    const ReplayEventHead head{dwTime, dwId, nLength};
    return std::string(reinterpret_cast<const char*>(&head), sizeof head);
}

// A five-chair table, whose records the recorder writes after the header.
void SetUpTable(ReplayApp& app)
{
    ReplayTableRecord table{};
    table.nRoomID = 31;
    table.nChairCount = kChairs;
    app.SetRoomInfo(table);
}

class ReplayBoundsTest : public ReplayFixture {};

} // namespace

TEST_F(ReplayBoundsTest, CountsAndBodiesPastTheCapsAreRefusedBeforeInflating)
{
    if (!ResetPeak())
        GTEST_SKIP() << "the peak resident size cannot be reset here (/proc/self/clear_refs)";
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        SetUpTable(app);
        recorder->Start();
        recorder->WriteTable();
        const std::string file = ReadBytes(PosixOf(recorder->SaveReplay(TRUE)));
        const std::string header = file.substr(0, kHeaderSize);
        const std::string tables = Inflate(file, kHeaderSize);
        ASSERT_EQ(tables.size(), kTablesSize);
        const std::string empty = EventHead(0, 201101, 0);
        const auto emptyEvents = [&](int64_t n) {
            return StreamedFile(header, tables, empty, n, static_cast<int32_t>(n),
                                static_cast<int32_t>(kTablesSize + n * empty.size()));
        };
        // One event of 64 MiB: more than the longest round's events hold, however large.
        constexpr int32_t nBig = 64 << 20;
        const int32_t nBigEvent = nBig - static_cast<int32_t>(kTablesSize + sizeof(ReplayEventHead));
        const std::string bigEvent =
            StreamedFile(header, tables + EventHead(0, 201101, nBigEvent), std::string(1, '\0'), nBigEvent, 1, nBig);
        const struct {
            const char* what;
            std::string file;
            bool loads;
        } cases[] = {
            {"as many empty events as a replay counts", emptyEvents(REPLAY_EVENT_MAX), true},
            {"one more", emptyEvents(REPLAY_EVENT_MAX + 1), false},
            // The hostile file: a body of 256 MiB, 22 million empty events counted.
            {"22 million empty events", emptyEvents(((int64_t{256} << 20) - kTablesSize) / 12), false},
            {"a body of 64 MiB", bigEvent, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_FALSE(c.file.empty());
            std::ofstream(m_dir / "bounds.lxrep", std::ios::binary | std::ios::trunc) << c.file;
            scene.calls.clear();
            app.notify.delivered.clear();
            ASSERT_TRUE(ResetPeak());
            const long before = StatusKb("VmRSS:");
            recorder->LoadFile(GbkPath(m_dir / "bounds.lxrep").c_str());
            EXPECT_LT(StatusKb("VmHWM:") - before, 16 * 1024) << "kB more at the peak; file of " << c.file.size();
            EXPECT_EQ(recorder->GetImage().GetLength() > 0, c.loads);
            if (c.loads) {
                recorder->SeekTo(REPLAY_EVENT_MAX);
                EXPECT_EQ(app.notify.delivered.size(), static_cast<size_t>(REPLAY_EVENT_MAX));
            } else {
                EXPECT_EQ(scene.calls,
                          (std::vector<std::string>{"ShowMessageBox:录像文件已损坏，无法观看!|10|0|(null)"}));
            }
        }
    });
}

// The longest replay there may be, in events: alternate throws (a CardsThrow) and passes, one
// a millisecond. An event past the cap is not recorded, so the file reads back whole.
TEST_F(ReplayBoundsTest, TheLongestReplayIsRecordedReadAndPlayedToItsEnd)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        SetUpTable(app);
        recorder->Start();
        recorder->WriteTable();
        std::string throwBody(320, '\0'), passBody(16, '\0');
        for (int i = 0; i < REPLAY_EVENT_MAX; ++i) {
            std::string& body = i % 2 == 0 ? throwBody : passBody;
            std::memcpy(body.data(), &i, sizeof i);
            recorder->RecordEvent(i % 2 == 0 ? 221170 : 223100, body.data(), static_cast<int>(body.size()));
            EngineUiClock().Advance(1);
        }
        const int32_t nLength = recorder->GetImage().GetLength();
        recorder->RecordEvent(221170, throwBody.data(), static_cast<int>(throwBody.size()));
        EXPECT_EQ(recorder->GetEventCount(), REPLAY_EVENT_MAX);
        EXPECT_EQ(recorder->GetImage().GetLength(), nLength);

        recorder->LoadFile(recorder->SaveReplay(TRUE).c_str());
        ASSERT_TRUE(app.IsReplayMode());
        EXPECT_EQ(recorder->GetEventCount(), REPLAY_EVENT_MAX);
        app.notify.delivered.clear();
        recorder->SeekTo(REPLAY_EVENT_MAX);
        ASSERT_EQ(app.notify.delivered.size(), static_cast<size_t>(REPLAY_EVENT_MAX - 1)); // Reset played the first
        const Delivered& last = app.notify.delivered.back();
        EXPECT_EQ(last.dwId, 223100u);
        EXPECT_EQ(last.body.size(), passBody.size());
        int32_t nLast = 0;
        std::memcpy(&nLast, last.body.data(), sizeof nLast);
        EXPECT_EQ(nLast, REPLAY_EVENT_MAX - 1);
        EXPECT_EQ(recorder->PlayNextEvent(), -1);
    });
}
