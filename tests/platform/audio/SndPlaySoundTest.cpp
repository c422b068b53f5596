#include "platform/audio/Bass.h"
#include "platform/audio/Mmsystem.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/platform/audio/TestWave.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr UINT kAsyncMemory = SND_ASYNC | SND_MEMORY | SND_NODEFAULT;

LPCSTR Image(const std::vector<uint8_t>& wave) { return reinterpret_cast<LPCSTR>(wave.data()); }

TEST(SndPlaySoundTest, OneWaveAtATimeUntilANullSoundStopsIt)
{
    NullAudioOutput& output = NullAudioOutput::Install();
    const auto first = MakeTestWave(300);
    const auto second = MakeTestWave(500);
    EXPECT_TRUE(sndPlaySoundA(Image(first), kAsyncMemory));
    EXPECT_EQ(1u, output.SoundCount());
    EXPECT_FALSE(sndPlaySoundA(Image(second), kAsyncMemory | SND_NOSTOP)) << "the first still plays";
    EXPECT_TRUE(sndPlaySoundA(Image(second), kAsyncMemory));
    EXPECT_EQ(1u, output.SoundCount());
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    EXPECT_EQ(0u, output.SoundCount());
}

TEST(SndPlaySoundTest, ASynchronousWaveReturnsAfterItsLength)
{
    NullAudioOutput& output = NullAudioOutput::Install();
    const auto wave = MakeTestWave(300);
    EXPECT_TRUE(sndPlaySoundA(Image(wave), SND_MEMORY | SND_NODEFAULT));
    EXPECT_EQ(300000u, output.NowMicros());
}

TEST(SndPlaySoundTest, RefusesWhatItCannotPlay)
{
    NullAudioOutput::Install();
    const auto wave = MakeTestWave(300);
    const std::vector<uint8_t> garbage(64, 0x11);
    EXPECT_FALSE(sndPlaySoundA("SystemAsterisk", SND_ASYNC));
    EXPECT_FALSE(sndPlaySoundA(Image(garbage), kAsyncMemory));
    EXPECT_FALSE(sndPlaySoundA(Image(wave), SND_MEMORY | SND_LOOP)) << "a loop must be asynchronous";
    EXPECT_FALSE(sndPlaySoundA(Image(wave), kAsyncMemory | 0x20000));
}

TEST(SndPlaySoundTest, FailsWithoutAnAudioDevice)
{
    NullAudioOutput::Install(false);
    const auto wave = MakeTestWave(300);
    EXPECT_FALSE(sndPlaySoundA(Image(wave), kAsyncMemory));
}

TEST(SndPlaySoundTest, PlaysFromAnotherThreadBesideTheMusic)
{
    NullAudioOutput& output = NullAudioOutput::Install();
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    const auto wave = MakeTestWave(50);
    std::thread hall([&] {
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(sndPlaySoundA(Image(wave), kAsyncMemory));
    });
    for (int i = 0; i < 50; ++i) {
        const HSTREAM stream = BASS_StreamCreateFile(TRUE, wave.data(), 0, wave.size(), 0);
        EXPECT_TRUE(BASS_ChannelPlay(stream, FALSE));
        EXPECT_EQ(BASS_ACTIVE_PLAYING, BASS_ChannelIsActive(stream));
        EXPECT_TRUE(BASS_StreamFree(stream));
    }
    hall.join();
    EXPECT_TRUE(BASS_Free());
    EXPECT_TRUE(output.IsOpen()) << "the wave player still uses it";
    sndPlaySoundA(nullptr, 0);
}

} // namespace
