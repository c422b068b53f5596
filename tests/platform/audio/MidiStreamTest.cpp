/*
 * Checks the MIDI stream calls for timing, buffer ownership and notices, on an output whose clock
 * moves only through Advance. A test builds a buffer of events, queues it on the fixture's stream,
 * restarts the stream and advances the clock; the output keeps the messages played with their
 * times, and the callback keeps the notices. A new stream is paused, so nothing plays before the
 * restart. Buffers must be prepared before they are queued and stay in use until they are reported
 * done, so each test keeps them alive until then.
 */
#include "platform/audio/Bass.h"
#include "platform/audio/Mmsystem.h"
#include "platform/audio/NullAudioOutput.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kNoteOn = 0x00403C90; // channel 0, key 60, velocity 64
// From the low byte up: 0x80 is note-off on channel 0, 0x3C is key 60, and the velocity is 0.
constexpr DWORD kNoteOff = 0x00003C80;
constexpr DWORD kVolumeMax = 0x007F07B0; // controller 7 on channel 0, value 127

// The event type goes in the top byte and the microseconds per quarter note in the lower 24 bits,
// so a value above 0xFFFFFF would spill into the type.
DWORD TempoEvent(DWORD micros) { return (static_cast<DWORD>(MEVT_TEMPO) << 24) | micros; }

// One stream buffer of short events {delta, stream id 0, event}.
struct TestBuffer {
    // The header points into the object's own words, so a copy would still refer to the
    // original's; pass it by reference. One event is three words, 12 bytes.
    explicit TestBuffer(std::vector<DWORD> triples) : words(std::move(triples))
    {
        header.lpData = reinterpret_cast<LPSTR>(words.data());
        header.dwBufferLength = static_cast<DWORD>(words.size() * sizeof(DWORD));
        header.dwBytesRecorded = header.dwBufferLength;
    }
    std::vector<DWORD> words;
    MIDIHDR header{};
};

class MidiStreamTest : public ::testing::Test {
protected:
    // The offset is copied when the notice arrives, because the header's field changes with the
    // next position callback.
    struct Notice {
        UINT message;
        MIDIHDR* header;
        DWORD offset;
    };

    void SetUp() override
    {
        m_pOutput = &NullAudioOutput::Install();
        // The callback receives this fixture and is already called once during the open, before
        // the handle can be relied on.
        ASSERT_EQ(MMSYSERR_NOERROR, midiStreamOpen(&m_hStream, nullptr, 1, reinterpret_cast<DWORD_PTR>(&Callback),
                                                   reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION));
        // 96 ticks per quarter note; at the default tempo of 500000 microseconds, 96 ticks last
        // 500 ms.
        SetDivision(96);
    }
    void TearDown() override
    {
        // A test that closes the stream itself sets the handle to null, so that it is not closed
        // twice.
        if (m_hStream)
            midiStreamClose(m_hStream);
    }

    void SetDivision(DWORD division, MMRESULT expected = MMSYSERR_NOERROR)
    {
        MIDIPROPTIMEDIV prop{sizeof prop, division};
        EXPECT_EQ(expected,
                  midiStreamProperty(m_hStream, reinterpret_cast<LPBYTE>(&prop), MIDIPROP_SET | MIDIPROP_TIMEDIV));
    }
    void Queue(TestBuffer& buffer)
    {
        HMIDIOUT out = reinterpret_cast<HMIDIOUT>(m_hStream);
        ASSERT_EQ(MMSYSERR_NOERROR, midiOutPrepareHeader(out, &buffer.header, sizeof(MIDIHDR)));
        ASSERT_EQ(MMSYSERR_NOERROR, midiStreamOut(m_hStream, &buffer.header, sizeof(MIDIHDR)));
    }
    // Played messages as {milliseconds, message}.
    std::vector<std::pair<uint64_t, DWORD>> Played() const
    {
        std::vector<std::pair<uint64_t, DWORD>> played;
        // Whole milliseconds, rounded down.
        for (const auto& m : m_pOutput->MidiMessages())
            played.emplace_back(m.timeMicros / 1000, m.message);
        return played;
    }
    std::vector<Notice> Notices()
    {
        // Returns a copy made under the lock, as notices may be added from another thread while
        // the test looks at them.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_notices;
    }

    static void CALLBACK Callback(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
    {
        auto* self = reinterpret_cast<MidiStreamTest*>(instance);
        auto* header = reinterpret_cast<MIDIHDR*>(param1);
        {
            // Held only while recording. It is released before the next buffer is queued, so that
            // a notice raised by that call could take this non-recursive mutex again.
            std::lock_guard<std::mutex> guard(self->m_lock);
            self->m_notices.push_back(Notice{message, header, header ? header->dwOffset : 0});
            if (message == MOM_OPEN)
                self->m_openThread = std::this_thread::get_id();
        }
        // The pointer is cleared as it is taken; otherwise the second buffer's own MOM_DONE would
        // queue it again.
        if (message == MOM_DONE && self->m_pNext) {
            // Queued from the callback thread, as a player refills its buffers.
            TestBuffer* next = std::exchange(self->m_pNext, nullptr);
            midiStreamOut(self->m_hStream, &next->header, sizeof(MIDIHDR));
        }
    }

    NullAudioOutput* m_pOutput = nullptr;
    HMIDISTRM m_hStream = nullptr;
    // Must be prepared before the first buffer ends, since the callback only queues it.
    TestBuffer* m_pNext = nullptr;
    std::mutex m_lock;
    std::vector<Notice> m_notices;
    std::thread::id m_openThread;
};

using PlayedList = std::vector<std::pair<uint64_t, DWORD>>;

TEST_F(MidiStreamTest, PlaysAtTheDivisionAndHalfASecondPerQuarterUntilATempoEvent)
{
    // At 96 ticks per quarter, note-off comes 500 ms after the first note. The tempo event then
    // halves the quarter to 250 ms, so the last note comes 250 ms later.
    TestBuffer buffer({0, 0, kNoteOn, 96, 0, kNoteOff, 0, 0, TempoEvent(250000), 96, 0, kNoteOn});
    Queue(buffer);
    // The output's clock runs on while the stream is paused, so the times below start at 1000:
    // 1000, 1500 and 1750.
    m_pOutput->Advance(1000);
    EXPECT_TRUE(Played().empty()) << "a new stream is paused";
    ASSERT_EQ(MMSYSERR_NOERROR, midiStreamRestart(m_hStream));
    m_pOutput->Advance(499);
    EXPECT_EQ((PlayedList{{1000, kNoteOn}}), Played());
    m_pOutput->Advance(1);
    m_pOutput->Advance(250);
    EXPECT_EQ((PlayedList{{1000, kNoteOn}, {1500, kNoteOff}, {1750, kNoteOn}}), Played());
    const auto notices = Notices();
    ASSERT_EQ(2u, notices.size());
    EXPECT_EQ(MOM_OPEN, notices[0].message);
    EXPECT_EQ(MOM_DONE, notices[1].message);
    EXPECT_EQ(&buffer.header, notices[1].header);
    EXPECT_TRUE(buffer.header.dwFlags & MHDR_DONE);
    EXPECT_FALSE(buffer.header.dwFlags & MHDR_INQUEUE);
}

// A player may be destroyed as soon as its open has returned: the open is reported by then,
// on the opening thread, so no callback from the stream's thread can reach a player being
// torn down.
TEST_F(MidiStreamTest, TheOpenIsReportedOnTheOpeningThreadBeforeTheOpenReturns)
{
    const auto notices = Notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(MOM_OPEN, notices[0].message);
    // Guards the thread id, which the callback writes under the same lock.
    std::lock_guard<std::mutex> guard(m_lock);
    EXPECT_EQ(std::this_thread::get_id(), m_openThread);
}

TEST_F(MidiStreamTest, TheCallbackFlagIsMaskedBeforeTheTypeIsRead)
{
    // The flag shares the top byte with the event type. If it were not masked, the tempo event
    // would not be recognised and the note would come at 500 ms instead of 100.
    TestBuffer buffer({0, 0, MEVT_F_CALLBACK | kVolumeMax, 0, 0, MEVT_F_CALLBACK | TempoEvent(100000), 96, 0, kNoteOn});
    Queue(buffer);
    midiStreamRestart(m_hStream);
    m_pOutput->Advance(100);
    EXPECT_EQ((PlayedList{{0, kVolumeMax}, {100, kNoteOn}}), Played());
    const auto notices = Notices();
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(MOM_POSITIONCB, notices[1].message);
    EXPECT_EQ(0u, notices[1].offset);
    EXPECT_EQ(MOM_POSITIONCB, notices[2].message);
    // The offset is that of the event that asked for the callback: the second one starts one short
    // event into the buffer.
    EXPECT_EQ(MIDIEVENT_SHORT_SIZE, notices[2].offset);
}

TEST_F(MidiStreamTest, StopReturnsEveryQueuedBuffer)
{
    // 960 ticks are ten quarters, 5000 ms, so after 10 ms the first buffer is still playing and
    // the second has not begun.
    TestBuffer first({0, 0, kNoteOn, 960, 0, kNoteOff});
    TestBuffer second({0, 0, kNoteOn});
    Queue(first);
    Queue(second);
    midiStreamRestart(m_hStream);
    m_pOutput->Advance(10);
    ASSERT_EQ(MMSYSERR_NOERROR, midiStreamStop(m_hStream));
    const auto notices = Notices();
    ASSERT_EQ(3u, notices.size());
    EXPECT_EQ(MOM_DONE, notices[1].message);
    EXPECT_EQ(&first.header, notices[1].header);
    EXPECT_EQ(&second.header, notices[2].header);
    HMIDIOUT out = reinterpret_cast<HMIDIOUT>(m_hStream);
    // Succeeds only because the stop has given the buffer back; a queued one is refused as still
    // playing.
    EXPECT_EQ(MMSYSERR_NOERROR, midiOutUnprepareHeader(out, &first.header, sizeof(MIDIHDR)));
    EXPECT_EQ(MMSYSERR_NOERROR, midiOutUnprepareHeader(out, &second.header, sizeof(MIDIHDR)));
    EXPECT_EQ(1, m_pOutput->MidiResets());
    // Runs well past the 5000 ms mark to show that nothing of the stopped buffers is played later.
    m_pOutput->Advance(10000);
    EXPECT_EQ((PlayedList{{0, kNoteOn}}), Played());
}

TEST_F(MidiStreamTest, PauseHoldsTheStreamTime)
{
    TestBuffer buffer({96, 0, kNoteOn});
    Queue(buffer);
    midiStreamRestart(m_hStream);
    m_pOutput->Advance(200);
    midiStreamPause(m_hStream);
    m_pOutput->Advance(1000);
    midiStreamRestart(m_hStream);
    // The note is due after 500 ms of stream time. 200 + 299 = 499 have passed, though the
    // output's clock shows 1499.
    m_pOutput->Advance(299);
    // The second byte is the controller number; 0x7B is all-notes-off.
    for (const auto& [ms, message] : Played())
        EXPECT_EQ(0x7Bu, (message >> 8) & 0xFF) << "only all-notes-off while paused";
    // Drops those messages, so that the comparison below sees only the note.
    m_pOutput->ClearMidiMessages();
    m_pOutput->Advance(1);
    EXPECT_EQ((PlayedList{{1500, kNoteOn}}), Played());
}

TEST_F(MidiStreamTest, ACallbackMayQueueTheNextBuffer)
{
    TestBuffer first({0, 0, kNoteOn});
    TestBuffer second({96, 0, kNoteOff});
    m_pNext = &second;
    HMIDIOUT out = reinterpret_cast<HMIDIOUT>(m_hStream);
    midiOutPrepareHeader(out, &second.header, sizeof(MIDIHDR));
    Queue(first);
    midiStreamRestart(m_hStream);
    m_pOutput->Advance(500);
    // The second buffer's delta counts from the end of the first, at 0 ms, so its event falls at
    // 500.
    EXPECT_EQ((PlayedList{{0, kNoteOn}, {500, kNoteOff}}), Played());
}

TEST_F(MidiStreamTest, RefusesSmpteDivisionsAndBadArguments)
{
    SetDivision(0xE728, MMSYSERR_NOTSUPPORTED); // -25 frames, 40 ticks
    SetDivision(0, MMSYSERR_INVALPARAM);
    TestBuffer buffer({0, 0, kNoteOn});
    // The buffer has not been through midiOutPrepareHeader yet.
    EXPECT_EQ(MIDIERR_UNPREPARED, midiStreamOut(m_hStream, &buffer.header, sizeof(MIDIHDR)));
    EXPECT_EQ(MMSYSERR_INVALPARAM, midiStreamOut(m_hStream, nullptr, sizeof(MIDIHDR)));
    Queue(buffer);
    // The stream was never restarted, so the buffer is still queued and can be neither queued
    // again nor unprepared.
    EXPECT_EQ(MIDIERR_STILLPLAYING, midiStreamOut(m_hStream, &buffer.header, sizeof(MIDIHDR)));
    EXPECT_EQ(MIDIERR_STILLPLAYING,
              midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(m_hStream), &buffer.header, sizeof(MIDIHDR)));
    midiStreamStop(m_hStream); // the buffer goes before the stream does
}

TEST_F(MidiStreamTest, CloseReturnsBuffersThenReportsCloseAndForgetsTheHandle)
{
    TestBuffer buffer({960, 0, kNoteOn});
    Queue(buffer);
    ASSERT_EQ(MMSYSERR_NOERROR, midiStreamClose(m_hStream));
    // Though the stream never ran, the buffer is returned, and before MOM_CLOSE, the last notice.
    const auto notices = Notices();
    ASSERT_EQ(3u, notices.size());
    EXPECT_EQ(MOM_DONE, notices[1].message);
    EXPECT_EQ(MOM_CLOSE, notices[2].message);
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiStreamRestart(m_hStream));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiStreamClose(m_hStream));
    m_hStream = nullptr;
}

TEST(MidiStreamOutputTest, AStreamNeedsAnAudioDeviceAndKeepsTheOutputOpen)
{
    HMIDISTRM stream = nullptr;
    NullAudioOutput::Install(false);
    EXPECT_EQ(MMSYSERR_NODRIVER, midiStreamOpen(&stream, nullptr, 1, 0, 0, CALLBACK_NULL));

    NullAudioOutput& output = NullAudioOutput::Install();
    ASSERT_EQ(MMSYSERR_NOERROR, midiStreamOpen(&stream, nullptr, 1, 0, 0, CALLBACK_NULL));
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    // Gives up only BASS's use of the output; it closes when its last user, here the stream, is
    // gone.
    BASS_Free();
    EXPECT_TRUE(output.IsOpen()) << "the synthesiser stays while the stream is open";
    EXPECT_EQ(MMSYSERR_NOERROR, midiStreamClose(stream));
    EXPECT_FALSE(output.IsOpen());
}

} // namespace
