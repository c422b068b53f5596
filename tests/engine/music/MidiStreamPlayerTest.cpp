/*
 * Plays small MIDI images through MidiStreamPlayer into an output that records messages and whose
 * time moves only when a test calls Advance. Open comes first and already reads ahead, Play starts
 * the stream, and Advance lets the queued notes come out with their times. The checks compare
 * these {ms, message} pairs with times worked out from delta, division and tempo. Output time is
 * not reset between plays, so later plays show later times.
 */
#include "engine/modules/music/MidiStreamPlayer.h"
#include "engine/util/EngineFiles.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/win/Clock.h"
#include "platform/win/Window.h"
#include "tests/engine/music/MidiTestFile.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace {

using Played = std::vector<std::pair<uint64_t, DWORD>>; // {ms, message}

// Overrides the player's report hooks to keep what they are given, so the tests can check errors
// and closings as well as notes.
class RecordingPlayer : public MidiStreamPlayer {
public:
    void ReportParseError(int track, const char* text) override { parseErrors.emplace_back(track, text); }
    void ReportError(MMRESULT result) override { errors.push_back(result); }
    void OnClose() override { ++closes; }
    std::vector<std::pair<int, std::string>> parseErrors;
    std::vector<MMRESULT> errors;
    std::atomic<int> closes{0};
};

class MidiStreamPlayerTest : public ::testing::Test {
protected:
    // The player is a member and so is constructed before this runs; the output has to be in place
    // only by the time of Open.
    void SetUp() override { m_pOutput = &NullAudioOutput::Install(); }

    bool Open(const std::vector<uint8_t>& file)
    {
        return m_player.Open(file.data(), static_cast<DWORD>(file.size()), nullptr);
    }
    // What the synthesiser got, without the all-notes-off of a pause.
    Played Notes() const
    {
        Played played;
        // The status byte is the lowest and the first data byte comes next. The mask drops the
        // channel, so 0x7BB0 to 0x7BBF, controller 123 on the sixteen channels, are left out.
        for (const auto& m : m_pOutput->MidiMessages())
            if ((m.message & 0xFFF0) != 0x7BB0)
                played.emplace_back(m.timeMicros / 1000, m.message);
        return played;
    }

    NullAudioOutput* m_pOutput = nullptr;
    RecordingPlayer m_player;
};

TEST_F(MidiStreamPlayerTest, MergesAFormat1FileInTimeOrderAndFollowsVolumeChanges)
{
    const auto file = MakeMidiFile(1, 96,
                                   {MidiTestTrack().Tempo(0, 500000).End(192),
                                    MidiTestTrack().Event(0, {0x90, 60, 64}).Event(96, {0x80, 60, 0}).End(),
                                    MidiTestTrack().Event(0, {0x91, 62, 64}).Event(96, {0xB1, 7, 64}).End(),
                                    MidiTestTrack().Event(96, {0xB3, 7, 127}).End()});
    ASSERT_TRUE(Open(file));
    EXPECT_FALSE(m_player.IsPlaying());
    ASSERT_TRUE(m_player.Play(FALSE));
    EXPECT_TRUE(m_player.IsPlaying());
    m_pOutput->Advance(600);
    // Messages read from the low byte up: 0x403C90 is status 0x90, note 0x3C (60) and velocity
    // 0x40 (64). With 96 ticks to a quarter note of 500000 microseconds, a delta of 96 falls at
    // 500 ms. Messages with the same time keep the order of their tracks.
    EXPECT_EQ((Played{{0, 0x403C90}, {0, 0x403E91}, {500, 0x003C80}, {500, 0x4007B1}, {500, 0x7F07B3}}), Notes());
    // Volumes are percentages of 127: 64 * 100 / 127 is 50 when cut to a whole number, and 127
    // gives 100. Channel 0 had no volume event and reports 100.
    EXPECT_EQ(50, m_player.GetChannelVolume(1));
    EXPECT_EQ(100, m_player.GetChannelVolume(3));
    EXPECT_EQ(100, m_player.GetChannelVolume(0));
}

TEST_F(MidiStreamPlayerTest, VolumeChangesArePostedToTheOwnerWindow)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "MidiVolumeOwner";
    ASSERT_NE(0, RegisterClassA(&windowClass));
    // A message-only window is enough, as it has a queue to post to and never appears on screen.
    HWND owner = CreateWindowExA(0, "MidiVolumeOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    const auto file = MakeMidiFile(0, 96, {MidiTestTrack().Event(0, {0xB3, 7, 64}).Event(96, {0xB3, 7, 127}).End()});
    ASSERT_TRUE(m_player.Open(file.data(), static_cast<DWORD>(file.size()), owner));
    m_player.Play(FALSE);
    m_pOutput->Advance(600);
    MSG msg{};
    // The volume is in the high word and the channel in the low one, so 50 percent on channel 3 is
    // 50 * 65536 + 3. The loop also checks that the messages arrive in the order of the song.
    for (LPARAM expected : {50 * 65536 + 3, 100 * 65536 + 3}) {
        ASSERT_TRUE(PeekMessageA(&msg, owner, MIDI_MSG_CHANNEL_VOLUME, MIDI_MSG_CHANNEL_VOLUME, PM_REMOVE));
        // The sender's address comes along in wParam, so a window that owns several players can
        // tell them apart.
        EXPECT_EQ(reinterpret_cast<WPARAM>(&m_player), msg.wParam);
        EXPECT_EQ(expected, msg.lParam);
    }
    EXPECT_FALSE(PeekMessageA(&msg, owner, MIDI_MSG_CHANNEL_VOLUME, MIDI_MSG_CHANNEL_VOLUME, PM_REMOVE));
    m_player.Stop(FALSE);
    DestroyWindow(owner);
}

TEST_F(MidiStreamPlayerTest, TempoEventsSetTheSpeedAndAFileWithoutThemPlaysAtTheDefault)
{
    // The first 96 ticks last 1000 ms at one second to the quarter note. The tempo then changes to
    // 250000 microseconds, so the next 96 ticks take only 250 ms and the note ends at 1250 ms.
    const auto withTempo = MakeMidiFile(
        0, 96,
        {MidiTestTrack().Tempo(0, 1000000).Event(96, {0x90, 60, 64}).Tempo(0, 250000).Event(96, {0x80, 60, 0}).End()});
    ASSERT_TRUE(Open(withTempo));
    m_player.Play(FALSE);
    m_pOutput->Advance(2000);
    EXPECT_EQ((Played{{1000, 0x403C90}, {1250, 0x003C80}}), Notes());

    m_pOutput->ClearMidiMessages();
    RecordingPlayer plain;
    // At the default of 500 ms to the quarter note and 48 ticks, the deltas of 48 and 24 last 500
    // and 250 ms. The output already stands at 2000 ms when this player starts, hence 2500 and
    // 2750.
    const auto withoutTempo =
        MakeMidiFile(0, 48, {MidiTestTrack().Event(48, {0x90, 60, 64}).Event(24, {0x80, 60, 0}).End()});
    ASSERT_TRUE(plain.Open(withoutTempo.data(), static_cast<DWORD>(withoutTempo.size()), nullptr));
    plain.Play(FALSE);
    m_pOutput->Advance(2000);
    EXPECT_EQ((Played{{2500, 0x403C90}, {2750, 0x003C80}}), Notes());
}

TEST_F(MidiStreamPlayerTest, ALongSongIsRefilledBufferByBuffer)
{
    MidiTestTrack track;
    track.Tempo(0, 500000);
    // The notes are 12 of 96 ticks apart, an eighth of 500 ms. The last one starts at 149 * 62.5 =
    // 9312.5 ms, within the 10000 ms run below.
    for (int i = 0; i < 150; ++i)
        track.Event(i ? 12 : 0, {0x90, 60, 64}).Event(0, {0x80, 60, 0});
    ASSERT_TRUE(Open(MakeMidiFile(0, 96, {track.End()})));
    m_player.Play(FALSE);
    m_pOutput->Advance(10000);
    const Played notes = Notes();
    ASSERT_EQ(300u, notes.size());
    for (size_t i = 0; i < notes.size(); i += 2) {
        // Evaluated from left to right in whole numbers, as the recorded times are also cut to
        // whole milliseconds: the second note has i = 2, giving 1 * 125 / 2 = 62.
        EXPECT_EQ(i / 2 * 125 / 2, notes[i].first) << i; // 62.5 ms apart
        EXPECT_EQ(0x403C90u, notes[i].second);
        EXPECT_EQ(0x3C80u, notes[i + 1].second);
    }
    EXPECT_FALSE(m_player.IsPlaying());
}

TEST_F(MidiStreamPlayerTest, TheEndOfTheSongStopsPlayingAndTheNextPlayStartsAgain)
{
    ASSERT_TRUE(Open(MakeMidiFile(0, 96, {MidiTestTrack().Event(0, {0x90, 60, 64}).Event(96, {0x80, 60, 0}).End()})));
    m_player.Play(FALSE);
    // The song lasts 500 ms, so it is still playing at 400 and over at 600. The second play starts
    // there, which puts its note-off at 600 + 500 = 1100.
    m_pOutput->Advance(400);
    EXPECT_TRUE(m_player.IsPlaying());
    m_pOutput->Advance(200);
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_EQ(MIDI_STATE_STOPPED, m_player.GetState());
    ASSERT_TRUE(m_player.Play(FALSE));
    EXPECT_TRUE(m_player.IsPlaying());
    m_pOutput->Advance(600);
    EXPECT_EQ((Played{{0, 0x403C90}, {500, 0x3C80}, {600, 0x403C90}, {1100, 0x3C80}}), Notes());
    EXPECT_FALSE(m_player.IsPlaying());
}

TEST_F(MidiStreamPlayerTest, ALoopingSongStartsOverWithoutEnding)
{
    // The end mark lies 48 ticks after the note-off, so one round lasts 500 ms although the last
    // note ends at 250.
    ASSERT_TRUE(Open(MakeMidiFile(0, 96, {MidiTestTrack().Event(0, {0x90, 60, 64}).Event(48, {0x80, 60, 0}).End(48)})));
    ASSERT_TRUE(m_player.Play(TRUE));
    m_pOutput->Advance(1200);
    EXPECT_TRUE(m_player.IsPlaying());
    const Played notes = Notes();
    // Only the first round is checked to the millisecond. Of the next one it is enough that it
    // begins with the note-on again.
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ((Played{{0, 0x403C90}, {250, 0x3C80}}), Played(notes.begin(), notes.begin() + 2));
    EXPECT_EQ(0x403C90u, notes[2].second);
    m_player.Stop(FALSE);
    EXPECT_FALSE(m_player.IsPlaying());
}

TEST_F(MidiStreamPlayerTest, StopWhilePausedClosesAndTheNextPlayStartsFromTheBeginning)
{
    MidiTestTrack track;
    // Notes 60 to 63 start 500 ms apart, so two of them have sounded by 600 ms. Their different
    // numbers show where a later play begins.
    for (int i = 0; i < 4; ++i)
        track.Event(i ? 96 : 0, {0x90, static_cast<uint8_t>(60 + i), 64});
    ASSERT_TRUE(Open(MakeMidiFile(0, 96, {track.End()})));
    m_player.Play(FALSE);
    m_pOutput->Advance(600);
    m_player.Pause();
    EXPECT_TRUE(m_player.IsPaused());
    EXPECT_TRUE(m_player.IsPlaying()) << "a paused song still counts as playing";
    m_pOutput->Advance(1000);
    EXPECT_EQ(2u, Notes().size());
    EXPECT_TRUE(m_player.Stop(TRUE));
    EXPECT_FALSE(m_player.IsPaused());
    EXPECT_FALSE(m_player.IsPlaying());
    m_pOutput->Advance(1000);
    EXPECT_EQ(2u, Notes().size());
    m_pOutput->ClearMidiMessages();
    m_player.Play(FALSE);
    // Advancing by 0 delivers what is due right now. The clock stands at 600 + 1000 + 1000 = 2600
    // ms, and note 60 (0x3C) shows that the song began anew instead of going on with the third
    // note.
    m_pOutput->Advance(0);
    EXPECT_EQ((Played{{2600, 0x403C90}}), Notes());
}

TEST_F(MidiStreamPlayerTest, PauseAndResumeHoldTheSong)
{
    ASSERT_TRUE(Open(MakeMidiFile(0, 96, {MidiTestTrack().Event(0, {0x90, 60, 64}).Event(96, {0x80, 60, 0}).End()})));
    m_player.Play(FALSE);
    m_pOutput->Advance(200);
    m_player.Pause();
    m_pOutput->Advance(1000);
    m_player.Play(FALSE); // resumes
    m_pOutput->Advance(400);
    // The note-off was due at 500 ms and moves back by the 1000 ms of the pause.
    EXPECT_EQ((Played{{0, 0x403C90}, {1500, 0x3C80}}), Notes());
}

TEST_F(MidiStreamPlayerTest, AReadErrorPlaysWhatIsQueuedThenEndsTheSong)
{
    // The last event claims five bytes of text but holds one.
    const auto file = MakeMidiFile(
        0, 96, {MidiTestTrack().Event(0, {0x90, 60, 64}).Event(96, {0x80, 60, 0}).Event(96, {0xFF, 0x01, 0x05, 'a'})});
    ASSERT_TRUE(Open(file));
    // The error is already known before Play, because Open reads the events ahead. It must not
    // keep Open from succeeding, since the notes before it can still be played.
    ASSERT_EQ(1u, m_player.parseErrors.size());
    EXPECT_EQ(0, m_player.parseErrors[0].first);
    EXPECT_EQ("Meta event truncated", m_player.parseErrors[0].second);
    m_player.Play(FALSE);
    m_pOutput->Advance(1000);
    EXPECT_EQ((Played{{0, 0x403C90}, {500, 0x3C80}}), Notes());
    EXPECT_FALSE(m_player.IsPlaying());
    // Playing to the end must not report the same error a second time.
    EXPECT_EQ(1u, m_player.parseErrors.size());
}

TEST_F(MidiStreamPlayerTest, RefusesMalformedFilesAndSmpteDivisionsWithALogLine)
{
    TestFolder folder;
    // Makes the test folder the program folder, so that the log is written where the loop below
    // can find it.
    qrwtest::ScopedProgramFolder program(folder.Path());
    const MidiTestTrack track = MidiTestTrack().Event(0, {0x90, 60, 64}).End();
    // A set top bit in the division marks SMPTE time instead of ticks per quarter note.
    EXPECT_FALSE(Open(MakeMidiFile(0, 0xE728, {track})));
    bool logged = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        logged |= folder.Read(entry.path().filename().string()).find("SMPTE") != std::string::npos;
    EXPECT_TRUE(logged);

    std::vector<uint8_t> cut = MakeMidiFile(0, 96, {track});
    // Cutting two bytes leaves the track chunk shorter than the length it states.
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(Open(cut));
    EXPECT_FALSE(m_player.Play(FALSE));
    EXPECT_TRUE(Open(MakeMidiFile(0, 96, {track})));
    EXPECT_FALSE(Open(MakeMidiFile(0, 96, {track}))) << "already open";
}

// A file whose time division the stream refuses: Open fails with the stream already closed,
// nothing is left to wait for, and the player opens the next file.
TEST_F(MidiStreamPlayerTest, AStreamThatFailsToOpenIsClosedAtOnce)
{
    const MidiTestTrack track = MidiTestTrack().Event(0, {0x90, 60, 64}).Event(96, {0x80, 60, 0}).End();
    const DWORD start = GetTickCount();
    // The second round shows that a failed open leaves the player able to try again. The count of
    // closings runs on, so it is 1 and then 2.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(Open(MakeMidiFile(0, 0, {track})));
        EXPECT_EQ(attempt + 1, m_player.closes.load());
        EXPECT_FALSE(m_player.errors.empty());
        EXPECT_FALSE(m_player.Play(FALSE));
    }
    EXPECT_LT(GetTickCount() - start, 1000u) << "no wait for buffers that were never queued";
    ASSERT_TRUE(Open(MakeMidiFile(0, 96, {track})));
    ASSERT_TRUE(m_player.Play(FALSE));
    m_pOutput->Advance(1000);
    EXPECT_EQ((Played{{0, 0x403C90}, {500, 0x3C80}}), Notes());

    // A player destroyed after a failed open has no stream to stop.
    RecordingPlayer failed;
    const auto file = MakeMidiFile(0, 0, {track});
    EXPECT_FALSE(failed.Open(file.data(), static_cast<DWORD>(file.size()), nullptr));
    EXPECT_EQ(1, failed.closes.load());
}

} // namespace
