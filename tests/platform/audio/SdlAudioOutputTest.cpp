// The real output on SDL's dummy audio driver: everything runs, nothing is heard.

#include "platform/audio/SdlAudioOutput.h"
#include "platform/audio/Bass.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/audio/Mmsystem.h"
#include "tests/platform/audio/TestWave.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <memory>
#include <mutex>

namespace {

struct DoneWaiter {
    std::mutex lock;
    std::condition_variable done;
    int buffersDone = 0;

    static void CALLBACK Callback(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
    {
        auto* self = reinterpret_cast<DoneWaiter*>(instance);
        if (message != MOM_DONE)
            return;
        std::lock_guard<std::mutex> guard(self->lock);
        ++self->buffersDone;
        self->done.notify_all();
    }
};

TEST(SdlAudioOutputTest, PlaysStreamsWavesAndMidiOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(nullptr, FindGeneralMidiSoundFont());
    InstallAudioOutput(MakeSdlAudioOutput());
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));

    const auto wave = MakeTestWave(100);
    const HSTREAM stream = BASS_StreamCreateFile(TRUE, wave.data(), 0, wave.size(), 0);
    ASSERT_NE(0u, stream);
    EXPECT_TRUE(BASS_SetVolume(0.5f));
    EXPECT_TRUE(BASS_ChannelPlay(stream, FALSE));
    EXPECT_EQ(BASS_ACTIVE_PLAYING, BASS_ChannelIsActive(stream));
    EXPECT_TRUE(BASS_ChannelPause(stream));
    EXPECT_EQ(BASS_ACTIVE_PAUSED, BASS_ChannelIsActive(stream));
    EXPECT_TRUE(BASS_ChannelPlay(stream, FALSE));
    const std::vector<uint8_t> garbage(64, 0x33);
    EXPECT_EQ(0u, BASS_StreamCreateFile(TRUE, garbage.data(), 0, garbage.size(), 0));

    // A synchronous wave returns once the device has played it.
    EXPECT_TRUE(sndPlaySoundA(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));

    DoneWaiter waiter;
    HMIDISTRM midi = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, midiStreamOpen(&midi, nullptr, 1, reinterpret_cast<DWORD_PTR>(&DoneWaiter::Callback),
                                               reinterpret_cast<DWORD_PTR>(&waiter), CALLBACK_FUNCTION));
    MIDIPROPTIMEDIV division{sizeof division, 96};
    ASSERT_EQ(MMSYSERR_NOERROR,
              midiStreamProperty(midi, reinterpret_cast<LPBYTE>(&division), MIDIPROP_SET | MIDIPROP_TIMEDIV));
    DWORD events[] = {0, 0, 0x00403C90, 12, 0, 0x00003C80}; // a note of 62.5 ms
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(events);
    header.dwBufferLength = header.dwBytesRecorded = sizeof events;
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(midi), &header, sizeof header));
    ASSERT_EQ(MMSYSERR_NOERROR, midiStreamOut(midi, &header, sizeof header));
    ASSERT_EQ(MMSYSERR_NOERROR, midiStreamRestart(midi));
    {
        std::unique_lock<std::mutex> lock(waiter.lock);
        EXPECT_TRUE(waiter.done.wait_for(lock, std::chrono::seconds(10), [&] { return waiter.buffersDone == 1; }));
    }
    EXPECT_EQ(MMSYSERR_NOERROR, midiStreamClose(midi));

    EXPECT_EQ(qrwtest::WaitFor("the stream's end", [&] { return BASS_ChannelIsActive(stream) != BASS_ACTIVE_PLAYING; },
                               {.ms = 10000}),
              "");
    EXPECT_TRUE(BASS_StreamFree(stream));
    EXPECT_TRUE(BASS_Free());
    sndPlaySoundA(nullptr, 0);
}

} // namespace

namespace {

// The sound font loads beside the opener: MIDI sent at once and a close at once, before the
// load can have ended, neither fail nor leave the loader running.
TEST(SdlAudioOutputTest, OpenSendAndCloseWhileTheSoundFontLoads)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<AudioOutput> output = MakeSdlAudioOutput();
        ASSERT_TRUE(output->Open(44100)) << round;
        // A reset and a volume before the synthesiser exists, then the message that makes it.
        output->MidiReset();
        output->SetVolume(0.5f);
        output->MidiShortMessage(0x000005C0); // program 5 on channel 0
        output->MidiShortMessage(0x00403C90);
        output->MidiReset();
        output->Close();
        EXPECT_FALSE(output->IsOpen()) << round;
    }
    // No MIDI at all (the music off), and MIDI to a closed device: nothing to make or to free.
    std::unique_ptr<AudioOutput> output = MakeSdlAudioOutput();
    ASSERT_TRUE(output->Open(44100));
    output->Close();
    output->MidiShortMessage(0x00403C90);
    output->MidiReset();
    ASSERT_TRUE(output->Open(44100)) << "opens again";
    output->Close();
}

} // namespace

namespace {

// Whether the process has an SDL playback thread: one runs while the device is open.
bool AudioThreadRuns()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    bool found = false;
    while (dirent* entry = readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("SDLAudioP", 0) == 0)
            found = true;
    }
    closedir(tasks);
    return found;
}

// The frames of a disk-driver file whose left sample lies in [low, high].
size_t FramesAt(const std::string& bytes, int low, int high)
{
    size_t frames = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        int16_t left = 0;
        std::memcpy(&left, bytes.data() + at, sizeof left);
        if (left >= low && left <= high)
            ++frames;
    }
    return frames;
}

// The mixer and its libraries are loaded in the process.
bool MixerLoaded()
{
    void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (mixer)
        dlclose(mixer);
    return mixer != nullptr;
}

// SDL's disk driver writes what the device plays to a file (opened anew at each open). Open
// loads and starts nothing; the first sound starts the device and is heard whole at the
// volume set before it; with nothing sounding the device sleeps, and a sound started then is
// heard from its first sample.
TEST(SdlAudioOutputTest, TheFirstSoundAndASoundAfterTheDeviceSleptAreHeardWhole)
{
    qrwtest::TempFolder folder("audio-sleep");
    const std::string played = folder.File("played.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    // Each case runs in a process of its own under ctest; another case run before this one in
    // the same process may have loaded the mixer already.
    const bool loadedBefore = MixerLoaded();
    // The mixer is one per process: the current output (which the wave player keeps open)
    // closes, so this one's device is the disk driver's.
    InstallAudioOutput(MakeSdlAudioOutput());
    std::unique_ptr<AudioOutput> output = MakeSdlAudioOutput();
    ASSERT_TRUE(output->Open(44100));
    output->SetVolume(0.5f);
    output->MidiReset();
    if (!loadedBefore) {
        EXPECT_FALSE(MixerLoaded()) << "opening the output loaded the mixer";
    }
    EXPECT_FALSE(AudioThreadRuns()) << "opening the output opened the device";

    // 0xC0 is a quarter of the 8-bit range: 16384 at full volume, 8192 at half.
    const auto loud = MakeTestWave(200, 8000, 0xC0);
    const DWORD sound = output->CreateSound(loud.data(), loud.size());
    const DWORD spare = output->CreateSound(loud.data(), loud.size());
    ASSERT_NE(0u, sound);
    EXPECT_TRUE(MixerLoaded());
    ASSERT_TRUE(output->PlaySound(sound, true, false));
    EXPECT_EQ(qrwtest::WaitFor("the audio thread naming itself once it runs", AudioThreadRuns, {.ms = 10000}), "");
    output->WaitSoundEnd(sound);
    auto expectHeardWhole = [&](const char* which) {
        ASSERT_EQ(qrwtest::WaitFor(std::string(which) + ": the device's sleep", [] { return !AudioThreadRuns(); },
                                   {.ms = 10000}),
                  "");
        // The device closes its file after its thread ends, under the output's lock: a call
        // that takes the lock returns once the file is whole.
        EXPECT_EQ(AudioSoundState::Stopped, output->GetSoundState(sound));
        const std::string bytes = qrwtest::TempFolder::Read(played);
        // 200 ms at 44.1 kHz, less a millisecond or two of the resampler's edges, whose
        // overshoot stays far below full volume.
        const size_t heard = FramesAt(bytes, 8192 * 9 / 10, 8192 * 11 / 10);
        EXPECT_GE(heard, 8820u * 95 / 100) << which;
        EXPECT_LE(heard, 8820u * 105 / 100) << which;
        EXPECT_EQ(0u, FramesAt(bytes, 8192 * 3 / 2, INT16_MAX)) << which << " at full volume";
    };
    expectHeardWhole("the first sound");

    EXPECT_EQ(AudioSoundState::Stopped, output->GetSoundState(sound));
    EXPECT_TRUE(output->FreeSound(spare)) << "a sound frees while the device sleeps";
    ASSERT_TRUE(output->PlaySound(sound, true, false));
    EXPECT_EQ(qrwtest::WaitFor("the audio thread naming itself once it runs", AudioThreadRuns, {.ms = 10000}), "");
    output->WaitSoundEnd(sound);
    expectHeardWhole("a sound after the device slept");
    EXPECT_TRUE(output->FreeSound(sound));
    output->Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
}

const MixerLibrary* MissingMixer()
{
    static const std::unique_ptr<MixerLibrary> none = [] {
        std::string error;
        return LoadMixerLibrary("libqrw-no-such-mixer.so.0", "libfluidsynth.so.3", &error);
    }();
    return none.get();
}

// Without its libraries the output plays nothing, as without a sound card, and every caller
// goes on: BASS, the wave player and the MIDI streams.
TEST(SdlAudioOutputTest, WithoutItsLibrariesNothingSoundsAndNothingFails)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool loadedBefore = MixerLoaded();
    InstallAudioOutput(MakeSdlAudioOutput(&MissingMixer));
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_TRUE(BASS_SetVolume(0.5f));
    const auto wave = MakeTestWave(100);
    EXPECT_EQ(0u, BASS_StreamCreateFile(TRUE, wave.data(), 0, wave.size(), 0));
    EXPECT_FALSE(sndPlaySoundA(reinterpret_cast<LPCSTR>(wave.data()), SND_MEMORY | SND_NODEFAULT));

    AudioOutput& output = CurrentAudioOutput();
    EXPECT_FALSE(output.PlaySound(1, true, false));
    EXPECT_EQ(AudioSoundState::Stopped, output.GetSoundState(1));
    for (DWORD message : {0x000005C0u, 0x00403C90u, 0x00003C80u, 0x000040B0u})
        output.MidiShortMessage(message);
    output.MidiReset();
    if (!loadedBefore) {
        EXPECT_FALSE(MixerLoaded()) << "nothing loaded the process's libraries";
    }
    EXPECT_TRUE(BASS_Free());
    sndPlaySoundA(nullptr, 0);
    InstallAudioOutput(MakeSdlAudioOutput());
}

} // namespace
