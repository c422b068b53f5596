/*
 * Drives the BASS calls against an output without hardware, whose clock moves only when a test
 * calls Advance, so that playing times can be checked to the millisecond. The fixture installs the
 * output, initialises BASS on it and frees BASS after each test. Tests make a stream from a wave
 * in memory, move the clock and ask for the channel's state, mostly one millisecond before and at
 * the expected end.
 */
#include "platform/audio/Bass.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/platform/audio/TestWave.h"

#include <gtest/gtest.h>

namespace {

class BassNullTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before BASS_Init, which fails when the output has no device.
        m_pOutput = &NullAudioOutput::Install();
        ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    }
    void TearDown() override { BASS_Free(); }

    HSTREAM CreateWave(uint32_t milliseconds)
    {
        // Kept in the fixture, not in a local, so that the bytes stay valid while the stream plays
        // from memory. A second call replaces them.
        m_wave = MakeTestWave(milliseconds);
        return BASS_StreamCreateFile(TRUE, m_wave.data(), 0, m_wave.size(), 0);
    }

    NullAudioOutput* m_pOutput = nullptr;
    std::vector<uint8_t> m_wave;
};

TEST(BassDeviceTest, InitFailsWithoutAnAudioDevice)
{
    NullAudioOutput::Install(false);
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    // With no initialised device the volume is reported as -1, the error value, which no real
    // volume can equal.
    EXPECT_EQ(-1.0f, BASS_GetVolume());
    EXPECT_EQ(0u, BASS_StreamCreateFile(TRUE, "x", 0, 1, 0));
}

TEST_F(BassNullTest, SecondInitFailsUntilFree)
{
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_TRUE(BASS_Free());
    EXPECT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
}

TEST_F(BassNullTest, StreamIsActiveForItsLengthAndPlaysAgainWhenFinished)
{
    const HSTREAM stream = CreateWave(300);
    ASSERT_NE(0u, stream);
    EXPECT_EQ(BASS_ACTIVE_STOPPED, BASS_ChannelIsActive(stream));
    EXPECT_TRUE(BASS_ChannelPlay(stream, FALSE));
    m_pOutput->Advance(299);
    EXPECT_EQ(BASS_ACTIVE_PLAYING, BASS_ChannelIsActive(stream));
    m_pOutput->Advance(1);
    EXPECT_EQ(BASS_ACTIVE_STOPPED, BASS_ChannelIsActive(stream));
    EXPECT_TRUE(BASS_ChannelPlay(stream, FALSE));
    m_pOutput->Advance(299);
    EXPECT_EQ(BASS_ACTIVE_PLAYING, BASS_ChannelIsActive(stream));
}

TEST_F(BassNullTest, PauseResumeAndRestart)
{
    const HSTREAM stream = CreateWave(300);
    BASS_ChannelPlay(stream, FALSE);
    m_pOutput->Advance(100);
    EXPECT_TRUE(BASS_ChannelPause(stream));
    // Time spent paused must not count: 100 ms are played before it, then 199 and 1 after it,
    // which makes the full 300.
    m_pOutput->Advance(1000);
    EXPECT_EQ(BASS_ACTIVE_PAUSED, BASS_ChannelIsActive(stream));
    EXPECT_FALSE(BASS_ChannelPause(stream)); // already paused

    BASS_ChannelPlay(stream, FALSE); // resumes at 100 ms
    m_pOutput->Advance(199);
    EXPECT_EQ(BASS_ACTIVE_PLAYING, BASS_ChannelIsActive(stream));
    BASS_ChannelPlay(stream, FALSE); // playing: goes on
    // Ends the stream only if the call above did not rewind it.
    m_pOutput->Advance(1);
    EXPECT_EQ(BASS_ACTIVE_STOPPED, BASS_ChannelIsActive(stream));

    BASS_ChannelPlay(stream, FALSE);
    m_pOutput->Advance(200);
    BASS_ChannelPlay(stream, TRUE); // from the start again
    // Without the rewind, 200 + 299 ms would be past the end and the stream would have stopped.
    m_pOutput->Advance(299);
    EXPECT_EQ(BASS_ACTIVE_PLAYING, BASS_ChannelIsActive(stream));
}

TEST_F(BassNullTest, StopAndFree)
{
    const HSTREAM stream = CreateWave(300);
    BASS_ChannelPlay(stream, FALSE);
    EXPECT_TRUE(BASS_ChannelStop(stream));
    EXPECT_EQ(BASS_ACTIVE_STOPPED, BASS_ChannelIsActive(stream));
    EXPECT_TRUE(BASS_StreamFree(stream));
    // The first call ends the handle's life, so a second free and a later play both fail.
    EXPECT_FALSE(BASS_StreamFree(stream));
    EXPECT_FALSE(BASS_ChannelPlay(stream, FALSE));
    EXPECT_EQ(0u, m_pOutput->SoundCount());
}

TEST_F(BassNullTest, StopAndStartOfTheOutputPauseAndResumeStreams)
{
    const HSTREAM stream = CreateWave(300);
    BASS_ChannelPlay(stream, FALSE);
    m_pOutput->Advance(100);
    EXPECT_TRUE(BASS_Stop());
    m_pOutput->Advance(1000);
    EXPECT_TRUE(BASS_Start());
    // 100 + 199 = 299 ms played, one short of the end; the 1000 ms while the output was stopped
    // are left out.
    m_pOutput->Advance(199);
    EXPECT_EQ(BASS_ACTIVE_PLAYING, BASS_ChannelIsActive(stream));
}

TEST_F(BassNullTest, RefusesWhatIsNoStreamFromMemory)
{
    const std::vector<uint8_t> wave = MakeTestWave(100);
    const std::vector<uint8_t> garbage(64, 0x5A);
    // Each row is refused with handle 0, and its text names the row that fails.
    struct Case {
        const char* what;
        BOOL mem;
        const void* data;
        QWORD length;
    } cases[] = {
        {"not a sound", TRUE, garbage.data(), garbage.size()},
        {"no data", TRUE, nullptr, 10},
        {"empty", TRUE, wave.data(), 0},
        {"a file name", FALSE, "click.wav", 9},
        {"cut header", TRUE, wave.data(), 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(0u, BASS_StreamCreateFile(c.mem, c.data, 0, c.length, 0)) << c.what;
    // An unknown handle reads as stopped, while an attempt to stop it reports failure.
    EXPECT_EQ(BASS_ACTIVE_STOPPED, BASS_ChannelIsActive(12345));
    EXPECT_FALSE(BASS_ChannelStop(12345));
}

TEST_F(BassNullTest, MasterVolumeReachesTheOutput)
{
    EXPECT_EQ(1.0f, BASS_GetVolume());
    EXPECT_TRUE(BASS_SetVolume(0.25f));
    EXPECT_EQ(0.25f, BASS_GetVolume());
    EXPECT_EQ(0.25f, m_pOutput->Volume());
    // A value above 1 is refused, not clamped, and the volume set before stays.
    EXPECT_FALSE(BASS_SetVolume(1.5f));
    EXPECT_EQ(0.25f, BASS_GetVolume());
}

} // namespace
