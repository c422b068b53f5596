// Replay files as the recorders write them and read them back: both header layouts byte for
// byte, the body's records, an empty replay, and every truncation and bad count refused
// with a message and without reading past a record.

#include "tests/framework/replay/ReplayFileBytes.h"
#include "tests/framework/replay/ReplayFixture.h"

#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread> // std::chrono's clocks: <chrono> itself does not build with the GBK execution charset

#include "engine/util/ZlibBuffer.h"
#include "platform/win/Clock.h"

namespace {

// The table and players of the recorded game.
void SetUpTable(ReplayApp& app)
{
    // Each value set here is looked for again in the saved body: room 31 at offset 0, table 4 at
    // 4, five chairs at 8, options 0x10 at 16 and configs 0x22 at 64. A change here needs the same
    // change in the checks.
    ReplayTableRecord table{};
    table.nRoomID = 31;
    table.nTableNO = 4;
    table.nChairCount = 5;
    table.dwRoomOptions = 0x10;
    table.dwRoomConfigs = 0x22;
    app.SetRoomInfo(table);
    for (int c = 0; c < 5; ++c) {
        // The record is cleared before the empty chair is skipped, so chair 3 saves as zeros
        // whatever the application held. The others get values that depend on the chair (chair 2:
        // user 1002, silver 502), which shows up records written in the wrong order.
        PlayerRecord& player = *app.GetPlayer(c);
        player = PlayerRecord{};
        if (c == 3)
            continue; // an empty chair
        player.nUserID = 1000 + c;
        player.nChairNO = c;
        player.nSilver = 500 + c;
        player.nWins = c;
        std::snprintf(player.szUserName, sizeof player.szUserName, "玩家%d", c);
    }
    // Seat 1 gets another user, 2001, than the player in chair 1, who is 1001. The ordinary layout
    // is expected to save 1001, so a recorder that took its users from the seats would fail there.
    SeatRecord& seat = *app.GetSeat(1);
    seat.nUserID = 2001;
    seat.nBadge = 7;
    seat.nRankKey = 9;
    seat.nBreakOff = 3;
    std::snprintf(seat.szUserName, sizeof seat.szUserName, "选手");
}

// Start at tick 5000, events at 0, 0, 40 and 1040 ms, the 211040 one followed by a mark.
void RecordSession(CLayoutRecorder& recorder)
{
    // The engine's UI clock is stepped, so the event times come out exact: nothing but the two
    // Advance calls below moves it, by 40 and then 1000 ms.
    const ULONGLONG start = EngineUiClock().Now();
    recorder.Start();
    recorder.WriteTable();
    recorder.RecordEvent(201100, "aa", 2);
    recorder.RecordEvent(201101, "", 0);
    EngineUiClock().Advance(40);
    recorder.RecordEvent(NOTIFY_GAME_START, "start", 5);
    EngineUiClock().Advance(1000);
    recorder.RecordEvent(221168, "turn", 4);
    // A mark is handed over as a complete record, its head in front: time 0, id 299999 and a body
    // length of 4. RecordEvent, in contrast, is given the id and body and the time comes from the
    // clock.
    const ReplayEventHead head{0, 299999, 4};
    std::string mark(reinterpret_cast<const char*>(&head), sizeof head);
    mark += "mark";
    recorder.MarkRecord(mark.data(), static_cast<int>(mark.size()));
    EXPECT_EQ(EngineUiClock().Now() - start, 1040u);
}

class ReplayFileTest : public ReplayFixture {};

} // namespace

// Builds the header each layout should have in a zeroed string and compares it whole, so a byte
// not set below must be zero in the file. The body is then inflated and walked record by record.
// Both layouts go through the same checks with their own offsets.
TEST_F(ReplayFileTest, BothHeaderLayoutsAreWrittenByteForByte)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        SetUpTable(app);
        SYSTEMTIME now{};
        GetLocalTime(&now);
        const int32_t today = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
        // Both rounds share one application, and each round deletes its recorder at the end,
        // before the next one is made.
        for (const bool match : {false, true}) {
            SCOPED_TRACE(match ? "match" : "ordinary");
            CLayoutRecorder* recorder = match ? static_cast<CLayoutRecorder*>(new CMatchReplayRecorder)
                                              : static_cast<CLayoutRecorder*>(new CReplayRecorder);
            objects.AddObject(recorder, nullptr);
            RecordSession(*recorder);
            const std::string path = recorder->SaveReplay(TRUE);
            EXPECT_EQ(recorder->GetImage().GetLength(), 0); // cleared by the save
            EXPECT_FALSE(recorder->IsRecording());
            const std::string file = ReadBytes(PosixOf(path));
            const size_t nHeader = match ? 172 : 108;
            // Fatal if it fails: Inflate subtracts the header's size from the file's, and with a
            // shorter file that unsigned difference would wrap to a huge length.
            ASSERT_GT(file.size(), nHeader);

            std::string expected(nHeader, '\0');
            std::memcpy(expected.data(), "LxRep", 5);
            // The ordinary layout has a zero byte between the signature and the code name, and one
            // extra word at 16. So its counters start at 52 instead of 48, and the own chair, for
            // example, lies at 72 instead of 68.
            const size_t name = match ? 5 : 6, words = match ? 48 : 52, dates = match ? 136 : 76;
            std::memcpy(expected.data() + name, REPLAY_TEST_CODE_NAME, std::strlen(REPLAY_TEST_CODE_NAME));
            // The first field of the fixture's command line, which the match header does not
            // carry.
            if (!match)
                PutWord(expected, 16, 22378);
            PutWord(expected, match ? 16 : 20, 1);
            PutWord(expected, match ? 20 : 24, 2);
            // The mark is not counted, though it lies in the body as a fifth record.
            PutWord(expected, words, 4);        // counted events
            PutWord(expected, words + 4, 1040); // the last one's time
            // The packed body's inflated length is copied from the file, as it is not known yet;
            // it is checked against the inflated body further down.
            PutWord(expected, words + 12, WordAt(file, words + 12));
            // User 1001 and chair 2 come from the fixture's command line, not from the player
            // records.
            PutWord(expected, words + 16, 1001); // own user
            PutWord(expected, words + 20, 2);    // own chair
            // These four words depend on the time of the run, so they are copied from the file to
            // let the whole header compare equal. The first and third are then checked against
            // today's date.
            for (size_t d = 0; d < 16; d += 4)
                PutWord(expected, dates + d, WordAt(file, dates + d));
            if (match)
                PutWord(expected, 152, app.GetTableHeaderWord61());
            const int32_t nChairs = match ? 0 : 5; // the match table header has no seats yet
            // File offset of the first event, as if the body were not packed: header, table
            // record, then one record per chair. Ordinary: 108 + 216 + 5 x 192 = 1284. Match: 172
            // + 252 = 424.
            const int32_t nEvents = static_cast<int32_t>(nHeader) + (match ? 252 : 216) + (match ? 180 : 192) * nChairs;
            // Four event heads of 12 bytes and bodies of 2, 0, 5 and 4 bytes take 59 bytes, which
            // puts the mark at 1343 in the ordinary file and at 483 in the match file.
            const int32_t nMark = nEvents + 4 * 12 + 2 + 0 + 5 + 4;
            PutWord(expected, words + 8, nMark);
            EXPECT_EQ(file.substr(0, nHeader), expected);
            EXPECT_EQ(WordAt(file, dates), today);
            EXPECT_EQ(WordAt(file, dates + 8), today);

            const std::string body = Inflate(file, nHeader);
            ASSERT_EQ(static_cast<int32_t>(body.size()), WordAt(file, words + 12));
            // The mark is the last thing in the body: a 12-byte head and 4 bytes of text. In the
            // ordinary file that makes 1343 - 108 + 16 = 1251 bytes.
            EXPECT_EQ(static_cast<int32_t>(body.size()), nMark - static_cast<int32_t>(nHeader) + 16);
            // The offsets below belong to the ordinary table record. The match record is laid out
            // differently and has a test of its own.
            if (!match) {
                EXPECT_EQ(WordAt(body, 0), 31);
                EXPECT_EQ(WordAt(body, 4), 4);
                EXPECT_EQ(WordAt(body, 8), 5);
                EXPECT_EQ(WordAt(body, 16), 0x10);
                EXPECT_EQ(WordAt(body, 20), 0);     // not a silver room
                EXPECT_EQ(WordAt(body, 7 * 4), 11); // the game's values
                EXPECT_EQ(WordAt(body, 8 * 4), 3);
                EXPECT_EQ(WordAt(body, 14 * 4), 50);
                EXPECT_EQ(WordAt(body, 15 * 4), 200);
                EXPECT_EQ(WordAt(body, 64), 0x22);
                for (int c = 0; c < 5; ++c) {
                    // Chair records are 192 bytes apart, with the user at 0, the name at 28 and
                    // the silver at 76. Chair 2 therefore starts at 216 + 384 = 600.
                    const size_t at = 216 + 192 * c;
                    EXPECT_EQ(WordAt(body, at), c == 3 ? 0 : 1000 + c) << c;
                    EXPECT_EQ(WordAt(body, at + 76), c == 3 ? 0 : 500 + c) << c;
                    EXPECT_EQ(std::string(body.c_str() + at + 28), c == 3 ? "" : "玩家" + std::to_string(c));
                }
            }
            // The event records in their order, then the mark.
            size_t at = static_cast<size_t>(nEvents) - nHeader;
            // Times count from Start, while the mark keeps the 0 that its own head gave it.
            const struct {
                uint32_t time, id;
                std::string body;
            } events[] = {
                {0, 201100, "aa"}, {0, 201101, ""}, {40, 211040, "start"}, {1040, 221168, "turn"}, {0, 299999, "mark"}};
            for (const auto& e : events) {
                EXPECT_EQ(static_cast<uint32_t>(WordAt(body, at)), e.time);
                EXPECT_EQ(static_cast<uint32_t>(WordAt(body, at + 4)), e.id);
                // Fatal if it fails, because the next record is found by adding this length: a
                // wrong one would turn every later check into noise.
                ASSERT_EQ(WordAt(body, at + 8), static_cast<int32_t>(e.body.size()));
                EXPECT_EQ(body.substr(at + 12, e.body.size()), e.body);
                at += 12 + e.body.size();
            }
            // No bytes are left after the mark: in the ordinary file 1176 + 59 + 16 = 1251.
            EXPECT_EQ(at, body.size());
            objects.DeleteObject(recorder->GetId());
        }
    });
}

// Saves a table without events and loads it back. The table and chair records must still be
// written and restored, while playing and seeking find nothing to do and must not fail.
TEST_F(ReplayFileTest, AnEmptyReplayLoadsAndDeliversNothing)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        SetUpTable(app);
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        recorder->Start();
        recorder->WriteTable();
        const std::string path = recorder->SaveReplay(TRUE);
        const std::string file = ReadBytes(PosixOf(path));
        // No events and a last time of 0. The mark's offset is -1 for no mark, since 0 would be an
        // offset in the file.
        EXPECT_EQ(WordAt(file, 52), 0);
        EXPECT_EQ(WordAt(file, 56), 0);
        EXPECT_EQ(WordAt(file, 60), -1);
        EXPECT_EQ(WordAt(file, 64), 216 + 5 * 192);

        recorder->LoadFile(path.c_str());
        EXPECT_TRUE(app.IsReplayMode());
        // The loaded image is the header followed by the inflated body: 108 + 1176 = 1284 bytes.
        EXPECT_EQ(recorder->GetImage().GetLength(), 108 + 216 + 5 * 192);
        EXPECT_EQ(recorder->GetEventCount(), 0);
        EXPECT_EQ(recorder->PlayNextEvent(), -1);
        recorder->SeekToTime(1000);
        EXPECT_TRUE(app.notify.delivered.empty());
        EXPECT_EQ(recorder->GetMarkedRecord(), nullptr);
        // With five chairs, 4 is the last valid index; 5 and -1 are the nearest ones outside the
        // range and give null.
        EXPECT_NE(recorder->GetChairRecord(4), nullptr);
        EXPECT_EQ(recorder->GetChairRecord(5), nullptr);
        EXPECT_EQ(recorder->GetChairRecord(-1), nullptr);
        // The table and the players went back into the application.
        EXPECT_EQ(app.GetRoomID(), 31);
        EXPECT_EQ(app.GetTableChairs(), 5);
        EXPECT_EQ(app.GetPlayer(1)->nSilver, 501);
        // Once as the file is taken, once more as the panel resets.
        EXPECT_EQ(scene.calls, (std::vector<std::string>{"RelayEvent80000003", "RelayEvent80000003"}));
    });
}

// Three files, each sound in itself, go to a recorder they do not belong to. The two layouts keep
// the code name one byte apart: at offset 6 a match file holds "ptest", and at offset 5 an
// ordinary file holds a zero, so neither matches "rptest".
TEST_F(ReplayFileTest, AFileOfTheOtherLayoutOrGameIsRefusedByItsCodeName)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        SetUpTable(app);
        auto* ordinary = new CReplayRecorder;
        auto* match = new CMatchReplayRecorder;
        objects.AddObject(ordinary, nullptr);
        objects.AddObject(match, nullptr);
        RecordSession(*ordinary);
        // Files saved within one second share their name: keep this one under another.
        std::filesystem::copy_file(PosixOf(ordinary->SaveReplay(TRUE)), m_dir / "ordinary.lxrep");
        const std::string ordinaryFile = GbkPath(m_dir / "ordinary.lxrep");
        RecordSession(*match);
        const std::string matchFile = match->SaveReplay(TRUE);
        // The same game under another code name.
        std::string other = ReadBytes(m_dir / "ordinary.lxrep");
        // Offset 6 is the first letter of the ordinary code name, so the file now names "xptest"
        // and is otherwise unchanged.
        other[6] = 'x';
        std::ofstream(m_dir / "other.lxrep", std::ios::binary) << other;
        const struct {
            CLayoutRecorder* recorder;
            std::string path;
        } cases[] = {{ordinary, matchFile}, {match, ordinaryFile}, {ordinary, GbkPath(m_dir / "other.lxrep")}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            // Cleared for each case, so that the comparison below proves the message box was the
            // only call: a refused file does not relay the event that a loaded one does.
            scene.calls.clear();
            c.recorder->LoadFile(c.path.c_str());
            EXPECT_EQ(c.recorder->GetImage().GetLength(), 0);
            EXPECT_EQ(scene.calls,
                      (std::vector<std::string>{"ShowMessageBox:游戏类型不符，请选择本游戏的Replay|10|0|(null)"}));
            EXPECT_FALSE(app.IsReplayMode());
        }
        EXPECT_TRUE(app.notify.delivered.empty());
    });
}

// A different version warns but does not refuse, unlike a different code name: after the message
// the replay loads and starts as usual.
TEST_F(ReplayFileTest, AnotherVersionIsShownAndPlays)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        SetUpTable(app);
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        RecordSession(*recorder);
        std::string file = ReadBytes(PosixOf(recorder->SaveReplay(TRUE)));
        // Offset 24 holds the minor version. The fixture's application is 1,2, so the file now
        // reads 1,1, and the message shows both pairs.
        PutWord(file, 24, 1); // an older minor version
        std::ofstream(m_dir / "old.lxrep", std::ios::binary) << file;
        recorder->LoadFile(GbkPath(m_dir / "old.lxrep").c_str());
        // Only the first call is compared, since a load that goes on makes further calls after the
        // warning.
        EXPECT_EQ(scene.calls.front(),
                  "ShowMessageBox:当前游戏版本:1,2，录像版本:1,1,可能出现无法预料的观看错误!|10|0|(null)");
        EXPECT_TRUE(app.IsReplayMode());
        // Reset delivered the first event.
        EXPECT_EQ(app.notify.delivered, (std::vector<Delivered>{{201100, "aa"}}));
    });
}

// Takes one good file and breaks it in one place per case. Each must give a single message and
// leave the image empty, the application out of replay mode and its user and chair as they were.
// The good file is loaded last, to show that the same recorder still works after all the refusals.
TEST_F(ReplayFileTest, EveryTruncationAndBadCountIsRefusedWithAMessage)
{
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        SetUpTable(app);
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        RecordSession(*recorder);
        const std::string good = ReadBytes(PosixOf(recorder->SaveReplay(TRUE)));
        const std::string header = good.substr(0, 108);
        const std::string body = Inflate(good, 108);
        // With an empty body nearly every case below would be refused for the wrong reason and the
        // test would prove nothing.
        ASSERT_FALSE(body.empty());
        const size_t events = 216 + 5 * 192; // body offset of the first event
        // The header's mark offset counts from the start of the file, so the header's size comes
        // off: 1343 - 108 = 1235 in the body.
        const size_t mark = static_cast<size_t>(WordAt(header, 60)) - 108;
        // A change of the header's word at `at`, or of the body's word at `at`, repacked.
        const auto headerWord = [&](size_t at, int32_t value) {
            std::string h = header;
            PutWord(h, at, value);
            return MakeFile(h, body, false);
        };
        const auto bodyWord = [&](size_t at, int32_t value) {
            std::string b = body;
            PutWord(b, at, value);
            return MakeFile(header, b, false);
        };
        // Only the length word changes here; the packed bytes stay as they were, so they inflate
        // to one byte less, or one more, than the header says.
        std::string longer = good;
        PutWord(longer, 64, WordAt(good, 64) + 1);
        std::string shorter = good;
        PutWord(shorter, 64, WordAt(good, 64) - 1);
        std::string unterminated = header;
        std::memcpy(unterminated.data() + 6, "rptestrpte", 10); // fills the field: no terminator
        // The bounds behind some cases: the body holds five whole records with the mark, so a
        // count of 5 would still find one for each and 6 is the first that runs out. An event
        // length of -12 cancels the 12-byte head, so a walk would never leave that record. The
        // mark at 108 + 1251 = 1359 starts just past the last byte, and only 4 bytes follow the
        // marked head that claims 100.
        const struct {
            const char* what;
            std::string file;
            const char* message;
        } cases[] = {
            {"empty file", "", "录像文件已损坏，无法观看!"},
            {"shorter than the header", good.substr(0, 60), "录像文件已损坏，无法观看!"},
            {"header alone", header, "录像文件已损坏，无法观看!"},
            {"body cut short", good.substr(0, 108 + (good.size() - 108) / 2), "录像文件已损坏，无法观看!"},
            {"body length above what inflates", longer, "录像文件已损坏，无法观看!"},
            {"body length below what inflates", shorter, "录像文件已损坏，无法观看!"},
            {"body length above the cap", headerWord(64, REPLAY_BODY_MAX + 1), "录像文件已损坏，无法观看!"},
            {"body length negative", headerWord(64, -5), "录像文件已损坏，无法观看!"},
            {"body without its table", MakeFile(header, body.substr(0, 200), true), "录像文件已损坏，无法观看!"},
            {"nine chairs", bodyWord(8, 9), "录像文件已损坏，无法观看!"},
            {"negative chairs", bodyWord(8, -1), "录像文件已损坏，无法观看!"},
            {"chairs past the body", MakeFile(header, body.substr(0, 216 + 3 * 192), true),
             "录像文件已损坏，无法观看!"},
            {"own chair 8", headerWord(72, 8), "录像文件已损坏，无法观看!"},
            {"own chair -2", headerWord(72, -2), "录像文件已损坏，无法观看!"},
            {"more events counted than recorded", headerWord(52, 6), "录像文件已损坏，无法观看!"},
            {"negative event count", headerWord(52, -1), "录像文件已损坏，无法观看!"},
            {"event length past the body", bodyWord(events + 8, 1 << 20), "录像文件已损坏，无法观看!"},
            {"negative event length", bodyWord(events + 8, -12), "录像文件已损坏，无法观看!"},
            {"mark past the body", headerWord(60, static_cast<int32_t>(108 + body.size())),
             "录像文件已损坏，无法观看!"},
            {"mark in the header", headerWord(60, 20), "录像文件已损坏，无法观看!"},
            {"mark of -2", headerWord(60, -2), "录像文件已损坏，无法观看!"},
            {"marked record past the body", bodyWord(mark + 8, 100), "录像文件已损坏，无法观看!"},
            {"code name without its terminator", MakeFile(unterminated, body, false),
             "游戏类型不符，请选择本游戏的Replay"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // The stream is a temporary, so the file is written out and closed at the end of this
            // statement, before LoadFile opens it.
            std::ofstream(m_dir / "bad.lxrep", std::ios::binary | std::ios::trunc) << c.file;
            scene.calls.clear();
            recorder->LoadFile(GbkPath(m_dir / "bad.lxrep").c_str());
            EXPECT_EQ(recorder->GetImage().GetLength(), 0);
            EXPECT_EQ(scene.calls,
                      (std::vector<std::string>{std::string("ShowMessageBox:") + c.message + "|10|0|(null)"}));
            EXPECT_FALSE(app.IsReplayMode());
            // Still the values from the command line, so nothing of the header's user and chair
            // was taken over before the refusal, even where the chair was set to 8 or -2.
            EXPECT_EQ(app.GetUserID(), 1001);
            EXPECT_EQ(app.GetChairNO(), 2);
        }
        EXPECT_TRUE(app.notify.delivered.empty());
        // The unchanged file still loads: the cases were bad for their one fault.
        std::ofstream(m_dir / "good.lxrep", std::ios::binary | std::ios::trunc) << good;
        recorder->LoadFile(GbkPath(m_dir / "good.lxrep").c_str());
        EXPECT_TRUE(app.IsReplayMode());
    });
}

// A file longer than any replay can be (here sparse, 3 GB) is refused by its length before a
// byte is read: at once, without the memory its length would take.
TEST_F(ReplayFileTest, AFileLargerThanAnyReplayIsRefusedUnread)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        SetUpTable(app);
        auto* recorder = new CReplayRecorder;
        objects.AddObject(recorder, nullptr);
        RecordSession(*recorder);
        const std::string good = ReadBytes(PosixOf(recorder->SaveReplay(TRUE)));
        const std::filesystem::path path = m_dir / "huge.lxrep";
        // One byte over the limit tests the bound itself. 3 GB, or 3221225472, is also more than a
        // signed 32-bit length can hold and would turn negative in one.
        for (const uint64_t size : {uint64_t{REPLAY_FILE_MAX} + 1, uint64_t{3} << 30}) {
            SCOPED_TRACE(size);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << good;
            // The file grows behind a good replay, so its header and packed body are those of a
            // valid file and only the length speaks against it.
            std::filesystem::resize_file(path, size);
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            // Real time is measured with the steady clock, as the engine's own clock stands still
            // unless a test advances it.
            const auto start = std::chrono::steady_clock::now();
            recorder->LoadFile(GbkPath(path).c_str());
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            // ru_maxrss is the process's peak in kB and never falls, so the difference is what the
            // load added to it; the limit is 64 MB.
            EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at the peak";
            EXPECT_EQ(recorder->GetImage().GetLength(), 0);
            EXPECT_FALSE(app.IsReplayMode());
        }
        std::filesystem::remove(path);
    });
}

// The match table record's second text is wider than what is left of the table header: it is
// cut to end within the header both ways, never written past it.
TEST_F(ReplayFileTest, MatchTableTextsStayWithinTheTableHeader)
{
    // Goes both ways: a table header is saved into a match record, then a record with a longer
    // text is loaded back into the header. The texts lie at 144 and 160 in the header and at 44
    // and 60 in the record.
    Run([&](ReplayApp& app, RecordingScene& scene, ObjectModule& objects) {
        TableHeader header{};
        header.nRoomID = 8;
        header.nTableWord = 9;
        header.nTableNO = 3;
        header.nSeatCount = 1;
        header.nTableOption = 5;
        char* bytes = reinterpret_cast<char*>(&header);
        std::memcpy(bytes + 144, "甲组", 4);
        std::memset(bytes + 160, 'A', sizeof header - 160); // no terminator within the header
        app.SetReplayTableHeader(header);
        // User 1001 is the application's own user, placed in seat 0 although the command line says
        // chair 2. The check of the chair after the load depends on this difference.
        app.GetSeat(0)->nUserID = 1001;
        auto* recorder = new CMatchReplayRecorder;
        objects.AddObject(recorder, nullptr);
        recorder->Start();
        recorder->WriteTable();
        const std::string file = ReadBytes(PosixOf(recorder->SaveReplay(TRUE)));
        std::string body = Inflate(file, 172);
        // One table record of 252 bytes and one seat of 180, as the header has a seat count of 1.
        ASSERT_EQ(body.size(), 252u + 180u);
        EXPECT_EQ(WordAt(body, 40), 5); // header word 35, the table option
        EXPECT_EQ(std::string(body.c_str() + 44), "甲组");
        // The text had no terminator in the header, so this shows that the copy stopped at the
        // header's end and that the record closes it with a zero.
        EXPECT_EQ(std::string(body.c_str() + 60), std::string(sizeof header - 160, 'A'));

        // A file whose text fills its whole field.
        std::memset(body.data() + 60, 'B', 191);
        // The saved header can be used again as it is: the body's bytes change but not their
        // number, so the length word in it still holds.
        std::string packedHeader = file.substr(0, 172);
        DWORD n = 0;
        const auto packed = CompressBuffer(&n, body.data(), static_cast<DWORD>(body.size()));
        std::ofstream(m_dir / "wide.lxrep", std::ios::binary)
            << packedHeader + std::string(reinterpret_cast<const char*>(packed.get()), n);
        recorder->LoadFile(GbkPath(m_dir / "wide.lxrep").c_str());
        ASSERT_TRUE(app.IsReplayMode());
        const char* loaded = reinterpret_cast<const char*>(&app.GetTableHeader());
        // Now the text must be cut: the header's last byte has to be the terminator, which leaves
        // room for one B less than the space from 160 to the end.
        EXPECT_EQ(std::string(loaded + 160, sizeof header - 160), std::string(sizeof header - 161, 'B') + '\0');
        EXPECT_EQ(std::string(loaded + 144), "甲组");
        EXPECT_EQ(app.GetTableHeaderWord61(), 9);
        EXPECT_EQ(app.GetTableChairs(), 1);
        EXPECT_EQ(app.GetPlayer(0)->nUserID, 1001);
        // Moved from chair 2 to 0, where user 1001 sits in the loaded table.
        EXPECT_EQ(app.GetChairNO(), 0); // the own seat found again
        EXPECT_EQ(scene.calls.back(), "ShowEliminationRound");
    });
}

// The replay's folder and file title: the title, or the code name when the title cannot name
// one folder; in a match room the file title starts with the match name, under the same rule.
TEST_F(ReplayFileTest, ReplayPathsTakeTheTitleOnlyWhenItIsOnePathComponent)
{
    // A title with separators would name several folders, and ".." would lead from the user's
    // folder up to replays itself. In both cases the code name "rptest" stands in for the folder
    // and the file title alike.
    const struct {
        const char* title;
        BOOL match;
        const char* folder;
        const char* file; // how the file title starts
    } cases[] = {
        {"麻将", FALSE, "麻将", "麻将_"},
        {"a\\..\\b", FALSE, "rptest", "rptest_"},
        {"..", FALSE, "rptest", "rptest_"},
        {"麻将", TRUE, "麻将", "rptest_"}, // no match name yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The title is the last field of the command line, which is read when the application is
        // built, so every case needs a Run of its own.
        const std::string line = std::string("22378|h|7|0|0|1001|12|2|0|0|") + c.title;
        Run(
            [&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
                SetUpTable(app);
                app.bMatch = c.match;
                auto* recorder = new CReplayRecorder;
                objects.AddObject(recorder, nullptr);
                recorder->Start();
                const std::string path = recorder->SaveReplay(FALSE);
                const std::string folder = GbkPath(m_hall) + "\\replays\\1001\\" + c.folder + "\\";
                // Fatal if it fails: the next line cuts the path behind the folder, and substr
                // throws when the path is shorter than that.
                ASSERT_EQ(path.substr(0, folder.size()), folder);
                EXPECT_EQ(path.substr(folder.size(), std::strlen(c.file)), c.file);
                EXPECT_EQ(path.substr(path.size() - 6), ".lxrep");
                EXPECT_TRUE(std::filesystem::is_directory(PosixOf(folder)));
                // The own user's name, without a terminator.
                EXPECT_EQ(ReadBytes(m_hall / "replays" / "1001" / "user.text"), "玩家1");
                EXPECT_TRUE(std::filesystem::is_directory(m_hall / "replays" / "skins"));
            },
            line.c_str());
    }
}
