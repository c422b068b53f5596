// Saving a match replay: the file goes up to the upload server of the settings when the
// table asks for it; a save that wrote no file is logged and uploads nothing. The game view
// makes the recorder of its room kind.

#include "tests/framework/replay/ReplayFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "framework/scene/GameView.h"
#include "net/Log.h"
#include "platform/win/Clock.h"
#include "tests/support/ChildRun.h"

namespace {

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Today's library log of the program folder.
std::string LogText()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char name[32];
    std::snprintf(name, sizeof name, "Game%04d%02d%02d.log", now.wYear, now.wMonth, now.wDay);
    std::string posix;
    MapPath((GetProgramFolder() + name).c_str(), posix);
    return ReadBytes(posix);
}

class ReplayUploadTest : public ReplayFixture {};

} // namespace

TEST_F(ReplayUploadTest, ASavedMatchReplayGoesUpAndAFailedSaveIsLoggedOnly)
{
    const std::filesystem::path root = m_dir / "ftp";
    std::filesystem::create_directories(root);
    qrwtest::ChildRun server(
        {"/usr/bin/python3", std::string(QRW_SOURCE_DIR) + "/tests/net/ftp/ftp_server.py", root.string()},
        {{}, {}, false});
    const std::string port = server.NextStartingWith("", 10000);
    ASSERT_FALSE(port.empty());
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        LogInit("Game", 0);
        app.bMatch = TRUE;
        WritePrivateProfileStringA("REPLAY", "Ftp", ("127.0.0.1:" + port).c_str(), app.GetGameIniPath().c_str());
        TableHeader header{};
        header.nTableOption = 1;
        app.SetReplayTableHeader(header);
        auto* recorder = new CMatchReplayRecorder;
        objects.AddObject(recorder, nullptr);

        // Nothing written: nothing goes up.
        recorder->Start();
        recorder->WriteTable();
        recorder->SaveReplay(FALSE);
        EXPECT_NE(LogText().find("not uploaded: the file was not written"), std::string::npos);

        recorder->Start();
        recorder->WriteTable();
        recorder->RecordEvent(1, "abc", 3);
        const std::filesystem::path saved = PosixOf(recorder->SaveReplay(TRUE));
        const std::string bytes = ReadBytes(saved);
        ASSERT_FALSE(bytes.empty());
        // The server's copy, once it is whole (its name keeps the GBK bytes of the local one,
        // which this server stores as it reads them). Each wait below is 50 ms of real time:
        // this thread's clock is stepped, the upload's is not.
        const auto upload = [&] {
            for (const auto& entry : std::filesystem::directory_iterator(root))
                return ReadBytes(entry.path());
            return std::string();
        };
        for (int i = 0; i < 400 && upload() != bytes; ++i)
            server.WaitAll({"never printed"}, 50);
        EXPECT_EQ(upload(), bytes);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1);

        // A replay folder that cannot be made: the save is logged and nothing goes up.
        std::filesystem::remove_all(m_hall / "replays" / "1001" / "Title");
        std::ofstream(m_hall / "replays" / "1001" / "Title") << "in the way";
        recorder->Start();
        recorder->WriteTable();
        recorder->SaveReplay(TRUE);
        const std::string log = LogText();
        EXPECT_NE(log.find("could not be written"), std::string::npos);
        size_t skipped = 0;
        for (size_t at = log.find("not uploaded"); at != std::string::npos; at = log.find("not uploaded", at + 1))
            ++skipped;
        EXPECT_EQ(skipped, 2u);
        LogExit();
    });
}

TEST_F(ReplayUploadTest, TheGameViewMakesTheRecorderOfItsRoomKind)
{
    Run([&](ReplayApp& app, RecordingScene&, ObjectModule& objects) {
        const struct {
            BOOL replay, match;
            const char* made; // null: none
        } cases[] = {{FALSE, FALSE, nullptr}, {TRUE, FALSE, "ordinary"}, {TRUE, TRUE, "match"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.made ? c.made : "none");
            app.SetReplayMode(c.replay);
            app.bMatch = c.match;
            auto* view = new CGameView;
            objects.AddObject(view, nullptr);
            view->CreateRecorder();
            CReplayPanel* recorder = view->GetRecorder();
            if (!c.made) {
                EXPECT_EQ(recorder, nullptr);
                continue;
            }
            ASSERT_NE(recorder, nullptr);
            EXPECT_EQ(dynamic_cast<CMatchReplayRecorder*>(recorder) != nullptr, c.match != FALSE);
            EXPECT_EQ(dynamic_cast<CReplayRecorder*>(recorder) != nullptr, c.match == FALSE);
            EXPECT_EQ(recorder->GetStepCap(), 5000u);
            EXPECT_GE(recorder->GetDepth(), 10000.0); // above the table
            EXPECT_TRUE(recorder->IsShown());
        }
    });
}
