/*
 * Runs the music module inside a real GameCore with a resource module, a silent output and a sink
 * for end events. Sounds are added as memory buffers and started by name, and Run then moves the
 * engine clock and the audio clock together, one frame at a time. Results show in the module's
 * list of playing records, in the MIDI messages recorded by the output and in the events that
 * reach the sink. Channel 0 stands for MIDI, so a return value of 0 alone does not tell a started
 * song from a failure.
 */
#include "engine/modules/music/MusicModule.h"
#include "engine/core/GameCore.h"
#include "engine/modules/resource/ResourceModule.h"
#include "platform/audio/Bass.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/engine/core/TestModule.h"
#include "tests/engine/music/MidiTestFile.h"
#include "tests/platform/audio/TestWave.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stands in for ObjectModule: takes the heap events of message 1019 and frees them.
class EventSink : public EngineModule {
public:
    explicit EventSink(std::vector<ObjectEvent>& events) : m_events(events) {}
    int Load() override { return 1; }
    void Unload() override {}
    void Update() override { DrainMessages(); }
    // Loading under the object module's id makes the core deliver that module's messages here.
    DWORD GetId() override { return MODULE_ID_OBJECT; }
    const char* GetName() override { return "EventSink"; }
    int OnMessage(DWORD message, EngineParam p1, EngineParam p2) override
    {
        EXPECT_EQ(1019u, message); // a heap event, deleted by its receiver
        EXPECT_EQ(0u, p2);
        // Takes ownership at once, so the event is freed when the function returns; the list
        // therefore gets a copy.
        std::unique_ptr<ObjectEvent> event(ParamPtr<ObjectEvent>(p1));
        m_events.push_back(*event);
        return 0;
    }

private:
    std::vector<ObjectEvent>& m_events;
};

// Four different values, so that fields mixed up on the way would be noticed.
const ObjectEvent kEndEvent{7, 19840400, 1, 2};

class MusicModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pOutput = &NullAudioOutput::Install();
        m_core = std::make_unique<GameCore>(&m_clock);
        auto resources = std::make_unique<ResourceModule>();
        // The core owns the module after the move; the plain pointer is taken beforehand and is
        // valid until TearDown resets the core.
        m_pResources = resources.get();
        // The resource module has to be loaded before the music module, which refuses to load
        // without it.
        ASSERT_EQ(LUMIVANE_RETURN_OK, m_core->LoadModule(std::move(resources), TRUE, TRUE));
        ASSERT_EQ(LUMIVANE_RETURN_OK, m_core->LoadModule(std::make_unique<EventSink>(m_events), TRUE, FALSE));
        auto music = std::make_unique<MusicModule>();
        m_pMusic = music.get();
        ASSERT_EQ(LUMIVANE_RETURN_OK, m_core->LoadModule(std::move(music), TRUE, FALSE));
    }
    // Destroys the modules while the clock and the event list still exist. Left to the member
    // order, the list would go before the core, although the sink refers to it.
    void TearDown() override { m_core.reset(); }

    void AddSound(const char* name, const std::vector<uint8_t>& bytes)
    {
        // The buffer is handed over to the resource module, so it needs a heap copy of its own.
        auto data = std::make_unique<BYTE[]>(bytes.size());
        std::memcpy(data.get(), bytes.data(), bytes.size());
        ResourceKey id;
        m_pResources->AddBuffer(&id, name, std::move(data), static_cast<DWORD>(bytes.size()));
    }
    // Engine frames every 10 ms, with the audio clock kept in step.
    void Run(DWORD milliseconds)
    {
        // Both clocks move before the frame, so the modules see the new time. A length that is no
        // multiple of 10 is rounded up to the next frame.
        for (DWORD t = 0; t < milliseconds; t += 10) {
            m_clock.Advance(10);
            m_pOutput->Advance(10);
            m_core->RunFrame();
        }
    }
    size_t RecordCount() const
    {
        size_t count = 0;
        for (const PlayingSound* record = m_pMusic->GetPlayingList(); record; record = record->pNext)
            ++count;
        return count;
    }
    size_t NoteOns() const
    {
        size_t count = 0;
        // Counts note-ons on any channel, which gives the number of times ShortSong was started,
        // as it has a single note.
        for (const auto& m : m_pOutput->MidiMessages())
            count += (m.message & 0xF0) == 0x90;
        return count;
    }

    NullAudioOutput* m_pOutput = nullptr;
    ManualClock m_clock;
    std::unique_ptr<GameCore> m_core;
    ResourceModule* m_pResources = nullptr;
    MusicModule* m_pMusic = nullptr;
    std::vector<ObjectEvent> m_events;
};

std::vector<uint8_t> ShortSong()
{
    // Has no tempo event, so its 48 of 96 ticks last half of the default 500 ms, that is 250 ms.
    return MakeMidiFile(0, 96, {MidiTestTrack().Event(0, {0x90, 60, 64}).Event(48, {0x80, 60, 0}).End()});
}

void ExpectEndEvent(const ObjectEvent& event)
{
    EXPECT_EQ(kEndEvent.dwTargetId, event.dwTargetId);
    EXPECT_EQ(kEndEvent.dwEventId, event.dwEventId);
    EXPECT_EQ(kEndEvent.param1, event.param1);
    EXPECT_EQ(kEndEvent.param2, event.param2);
}

TEST(MusicModuleLoadTest, DoesNotLoadWithoutAnAudioDeviceOrResourceModule)
{
    // Installs an output without a device. The first load fails for lack of a resource module;
    // once that is loaded, only the device is missing.
    NullAudioOutput::Install(false);
    ManualClock clock;
    GameCore core(&clock);
    EXPECT_EQ(LUMIVANE_RETURN_MODULE_INITIAL_FAILD, core.LoadModule(std::make_unique<MusicModule>(), TRUE, FALSE))
        << "no ResourceModule";
    core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE);
    EXPECT_EQ(LUMIVANE_RETURN_MODULE_INITIAL_FAILD, core.LoadModule(std::make_unique<MusicModule>(), TRUE, FALSE))
        << "no audio device";
    EXPECT_EQ(nullptr, core.FindModule(MODULE_ID_MUSIC));
}

TEST_F(MusicModuleTest, ModuleInterface)
{
    EXPECT_EQ(100u, m_pMusic->GetInterval());
    EXPECT_EQ(8096u, m_pMusic->GetQueueLimit());
    EXPECT_STREQ("MusicModule", m_pMusic->GetName());
    EXPECT_EQ(0, m_core->SendMessage(MODULE_ID_MUSIC, 1033, 0, 0)) << "handles no message";
    EXPECT_EQ(1.0f, m_pMusic->GetVolume());
    EXPECT_TRUE(m_pMusic->SetVolume(0.5f));
    EXPECT_EQ(0.5f, m_pMusic->GetVolume());
    EXPECT_EQ(0.5f, m_pOutput->Volume());
}

TEST_F(MusicModuleTest, PlaysByFileTitleOnceAndLeavesTheListSoonAfterTheEnd)
{
    AddSound("click.wav", MakeTestWave(300));
    // The folders in the path do not matter: the sound is stored as plain click.wav and is found
    // by that part.
    const DWORD channel = m_pMusic->PlaySoundByName("skins\\default\\click.wav", 1, nullptr);
    ASSERT_NE(0u, channel);
    EXPECT_EQ(1u, m_pMusic->GetStoredSoundCount());
    EXPECT_TRUE(m_pMusic->IsPlaying(channel));
    Run(290);
    EXPECT_EQ(1u, RecordCount());
    // The record goes at an update of the module, not at the very end of the sound. Updates are
    // 100 ms apart, so the run reaches 410 ms for a sound of 300.
    Run(110 + 10);
    EXPECT_EQ(0u, RecordCount());
    EXPECT_FALSE(m_pMusic->IsPlaying(channel));
    Run(1000);
    EXPECT_TRUE(m_events.empty()) << "no end event was asked for";
}

TEST_F(MusicModuleTest, RepeatsForItsPlaysThenPostsTheEndEventOnce)
{
    AddSound("ding.ogg", MakeTestWave(200)); // the category, not the extension, names it
    const DWORD channel = m_pMusic->PlaySoundByName("ding.wav", 3, &kEndEvent);
    ASSERT_NE(0u, channel);
    // One play of 200 ms is over by now, but the event has to wait for the last of the three.
    Run(450);
    EXPECT_TRUE(m_pMusic->IsPlaying(channel)) << "second play";
    EXPECT_TRUE(m_events.empty());
    Run(1000);
    EXPECT_EQ(0u, RecordCount());
    ASSERT_EQ(1u, m_events.size());
    ExpectEndEvent(m_events[0]);
}

TEST_F(MusicModuleTest, PlaysOfZeroRepeatUntilStoppedAndStoppingEndsEveryRecordOfTheStream)
{
    AddSound("loop.wav", MakeTestWave(100));
    const DWORD channel = m_pMusic->PlaySoundByName("loop.wav", 0, &kEndEvent);
    // A second request for a stored sound gives the same channel but adds a record of its own. One
    // Stop on that channel therefore removes both records and leads to two end events.
    EXPECT_EQ(channel, m_pMusic->PlaySoundByName("loop.wav", 0, &kEndEvent)) << "the same stream again";
    EXPECT_EQ(2u, RecordCount());
    Run(2000);
    EXPECT_TRUE(m_pMusic->IsPlaying(channel));
    EXPECT_EQ(2u, RecordCount());
    m_pMusic->Stop(channel);
    EXPECT_EQ(0u, RecordCount());
    Run(500);
    EXPECT_FALSE(m_pMusic->IsPlaying(channel)) << "stopped for good";
    EXPECT_EQ(2u, m_events.size());
}

TEST_F(MusicModuleTest, APausedStreamCountsAsPlayingUntilItGoesOn)
{
    AddSound("voice.wav", MakeTestWave(300));
    const DWORD channel = m_pMusic->PlaySoundByName("voice.wav", 1, &kEndEvent);
    Run(100);
    m_pMusic->Pause(channel);
    // Far longer than the sound itself: a paused stream must not be taken for one that has ended.
    Run(1000);
    EXPECT_EQ(1u, RecordCount());
    EXPECT_EQ(BASS_ACTIVE_PAUSED, BASS_ChannelIsActive(channel));
    m_pMusic->Restart(channel, FALSE);
    // With the 100 ms before the pause, 250 of the 300 ms have sounded. The next 200 ms cover the
    // rest and an update that notices the end.
    Run(150);
    EXPECT_TRUE(m_pMusic->IsPlaying(channel));
    Run(200);
    EXPECT_EQ(1u, m_events.size());
}

TEST_F(MusicModuleTest, MutedOrUnknownOrUndecodableSoundsPlayNothing)
{
    AddSound("click.wav", MakeTestWave(300));
    AddSound("broken.mp3", std::vector<uint8_t>(128, 0x42));
    m_pMusic->SetMuted(TRUE);
    EXPECT_EQ(0u, m_pMusic->PlaySoundByName("click.wav", 1, &kEndEvent));
    // Leaves nothing stored whatever the muted call did, so the counts below speak only of the
    // sounds that fail.
    m_pMusic->UnloadSound("click.wav");
    m_pMusic->SetMuted(FALSE);
    EXPECT_EQ(0u, m_pMusic->GetStoredSoundCount());
    EXPECT_EQ(0u, m_pMusic->PlaySoundByName("missing.wav", 1, &kEndEvent));
    EXPECT_EQ(0u, m_pMusic->PlaySoundByName("broken.mp3", 1, &kEndEvent));
    EXPECT_EQ(0u, m_pMusic->GetStoredSoundCount()) << "a stream that fails is not stored";
    // Since 0 is also the MIDI channel, the missing player and the empty list are what prove that
    // nothing was started.
    EXPECT_EQ(nullptr, m_pMusic->GetMidiPlayer());
    EXPECT_EQ(0u, RecordCount()) << "nor taken for the MIDI channel";
    Run(500);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(MusicModuleTest, SoundsFromBuffersPlayAgainAfterTheyWereUnloaded)
{
    AddSound("click.wav", MakeTestWave(100));
    AddSound("song.mid", ShortSong());
    const DWORD first = m_pMusic->PlaySoundByName("click.wav", 1, nullptr);
    ASSERT_NE(0u, first);
    // Unloading drops the stream but not the resource buffer, so the next play builds a new stream
    // with a different channel.
    m_pMusic->UnloadSound("click.wav");
    EXPECT_EQ(0u, m_pMusic->GetStoredSoundCount());
    EXPECT_EQ(0u, RecordCount()) << "the freed stream's record went with it";
    const DWORD second = m_pMusic->PlaySoundByName("click.wav", 1, nullptr);
    EXPECT_NE(0u, second);
    EXPECT_NE(first, second);

    EXPECT_EQ(0u, m_pMusic->PlaySoundByName("song.mid", 1, nullptr)) << "MIDI plays on channel 0";
    Run(500);
    EXPECT_EQ(0u, m_pMusic->PlaySoundByName("song.mid", 1, nullptr)) << "loaded afresh";
    Run(500);
    // Both calls returned 0, so the two note-ons are the proof that the song was played each time.
    EXPECT_EQ(2u, NoteOns());
}

TEST_F(MusicModuleTest, AMidiSongRepeatsForItsPlaysThenPostsItsEndEvent)
{
    AddSound("song.mid", ShortSong());
    m_pMusic->PlaySoundByName("song.mid", 2, &kEndEvent);
    ASSERT_NE(nullptr, m_pMusic->GetMidiPlayer());
    EXPECT_TRUE(m_pMusic->IsPlaying(0));
    // The song has ended, but its record stays until an update starts the second play. The longer
    // run that follows shows that there is no third.
    Run(300);
    EXPECT_FALSE(m_pMusic->IsPlaying(0)) << "the song is over after 250 ms";
    Run(1000);
    EXPECT_EQ(2u, NoteOns());
    EXPECT_EQ(0u, RecordCount());
    ASSERT_EQ(1u, m_events.size());
    ExpectEndEvent(m_events[0]);
}

TEST_F(MusicModuleTest, StoppingTheMidiChannelKeepsItsRecordSoItPlaysAgain)
{
    AddSound("song.mid", ShortSong());
    m_pMusic->PlaySoundByName("song.mid", 2, &kEndEvent);
    Run(100);
    // Unlike a stream, the MIDI channel keeps its record when stopped. One of the two plays is
    // still left, so an update starts the song again, and the end event follows only after that
    // play.
    m_pMusic->Stop(0);
    EXPECT_FALSE(m_pMusic->IsPlaying(0));
    EXPECT_EQ(1u, RecordCount());
    Run(1000);
    EXPECT_EQ(2u, NoteOns()) << "the next update started it again";
    EXPECT_EQ(1u, m_events.size());
}

TEST_F(MusicModuleTest, UnloadingAnUnknownNameDeletesTheMidiPlayerAndItsRecords)
{
    AddSound("song.mid", ShortSong());
    m_pMusic->PlaySoundByName("song.mid", 0, &kEndEvent);
    // A name that is not among the stored sounds is taken to mean the MIDI song. The end event is
    // posted even though the song was set to repeat without end.
    m_pMusic->UnloadSound("nothing.wav");
    EXPECT_EQ(nullptr, m_pMusic->GetMidiPlayer());
    EXPECT_EQ(0u, RecordCount());
    Run(500);
    ASSERT_EQ(1u, m_events.size());
    EXPECT_FALSE(m_pMusic->IsPlaying(0));
    // Without a player there is nothing to start, and the call returns 0.
    EXPECT_EQ(0, m_pMusic->PlayMidi(1, nullptr));
}

TEST_F(MusicModuleTest, StopAllEndsEveryRecord)
{
    AddSound("a.wav", MakeTestWave(1000));
    AddSound("song.mid", ShortSong());
    // Both sounds repeat without end, so only StopAll can have removed their records.
    const DWORD channel = m_pMusic->PlaySoundByName("a.wav", 0, &kEndEvent);
    m_pMusic->PlaySoundByName("song.mid", 0, &kEndEvent);
    m_pMusic->StopAll();
    EXPECT_EQ(0u, RecordCount());
    EXPECT_FALSE(m_pMusic->IsPlaying(channel));
    EXPECT_FALSE(m_pMusic->IsPlaying(0));
    // The sink takes its messages during its update, so frames have to run before the events can
    // be counted.
    Run(100);
    EXPECT_EQ(2u, m_events.size());
}

} // namespace
