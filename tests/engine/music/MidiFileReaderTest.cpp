/*
 * Feeds byte images built in memory to the MIDI file reader and checks what it refuses, in which
 * order it merges tracks and how it reports broken events. Parse checks the header, the chunks and
 * the first delta of a track; faults further in surface only when ReadEvent gets there. The tests
 * therefore parse first and then pull events through ReadAll, which asks for the next track and
 * reads one event from it until no track is left or a read fails.
 */
#include "engine/modules/music/MidiFileReader.h"
#include "tests/engine/music/MidiTestFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReadResult {
    std::vector<std::pair<DWORD, BYTE>> events; // {time, status} in merge order
    bool failed = false;
    std::string error;
};

// Reads every event of the file in merge order, as the player does.
ReadResult ReadAll(MidiFileReader& reader)
{
    ReadResult result;
    // A negative track number means that all tracks are finished, which is the normal end. A
    // failed read leaves the loop at once and keeps the events gathered so far.
    for (int track; (track = reader.FindNextTrack()) >= 0;) {
        MidiEvent event;
        const char* error = nullptr;
        if (!reader.ReadEvent(track, event, error)) {
            result.failed = true;
            // A failure without a text leaves the pointer null; it becomes an empty string here so
            // that it can be compared with the expected text.
            result.error = error ? error : "";
            break;
        }
        result.events.emplace_back(event.dwTime, event.bStatus);
    }
    return result;
}

TEST(MidiFileReaderTest, RefusesMalformedHeadersAndTrackChunks)
{
    const MidiTestTrack good = MidiTestTrack().Event(0, {0x90, 60, 64}).End();
    const std::vector<uint8_t> valid = MakeMidiFile(1, 96, {good, good});
    // Copies the valid image and changes one byte, so a case differs from a good file in just that
    // place.
    auto with = [&](size_t at, uint8_t value) {
        auto bytes = valid;
        bytes[at] = value;
        return bytes;
    };
    // The offsets follow from the layout: the header chunk fills bytes 0 to 13, with the low byte
    // of its length at 7 and of the track count at 11. The first track chunk starts at 14 and the
    // low byte of its length is at 21. Writing 0x40 there claims 64 bytes in a file of 46.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"too short", std::vector<uint8_t>(valid.begin(), valid.begin() + 10)},
        {"bad magic", with(0, 'X')},
        {"header length 7", with(7, 7)},
        {"no tracks", MakeMidiFile(0, 96, {})},
        {"more tracks counted than present", with(11, 3)},
        {"track length past the end", with(21, 0x40)},
        {"chunk that is no track", with(14, 'X')},
        {"second track cut short", std::vector<uint8_t>(valid.begin(), valid.end() - 1)},
        {"first delta past the track", MakeMidiFile(0, 96, {MidiTestTrack().Raw({0x81})})},
    };
    for (const Case& c : cases) {
        MidiFileReader reader;
        EXPECT_FALSE(reader.Parse(c.bytes.data(), static_cast<DWORD>(c.bytes.size()))) << c.what;
    }
    // The unchanged image must pass, or the refusals above would prove nothing about the changed
    // bytes.
    MidiFileReader reader;
    EXPECT_TRUE(reader.Parse(valid.data(), static_cast<DWORD>(valid.size())));
    EXPECT_EQ(1, reader.GetFormat());
    EXPECT_EQ(2, reader.GetTrackCount());
    EXPECT_EQ(96, reader.GetDivision());
}

TEST(MidiFileReaderTest, MergesTracksInTimeOrderWithTiesToTheEarlierTrack)
{
    const auto file =
        MakeMidiFile(1, 96,
                     {MidiTestTrack().Tempo(0, 400000).Event(96, {0x90, 60, 64}).End(),
                      MidiTestTrack().Event(0, {0xC1, 5}).Event(96, {0x91, 62, 64}).Event(10, {0x81, 62, 0}).End(),
                      MidiTestTrack().Event(50, {0xB2, 7, 100}).Event(46, {0x92, 64, 64}).End(), MidiTestTrack()});
    MidiFileReader reader;
    ASSERT_TRUE(reader.Parse(file.data(), static_cast<DWORD>(file.size())));
    EXPECT_TRUE(reader.GetTracks()[3].dwFlags & MIDI_TRACK_FINISHED) << "an empty track is finished at once";
    const ReadResult first = ReadAll(reader);
    EXPECT_FALSE(first.failed);
    // Deltas add up within a track: the second one has events at 0, 96 and 96 + 10 = 106. At 96
    // the first track goes on until it is used up, so its end mark (0xFF) comes before the 0x91 of
    // the second track.
    const std::vector<std::pair<DWORD, BYTE>> expected = {{0, 0xFF},  {0, 0xC1},  {50, 0xB2}, {96, 0x90},  {96, 0xFF},
                                                          {96, 0x91}, {96, 0x92}, {96, 0xFF}, {106, 0x81}, {106, 0xFF}};
    EXPECT_EQ(expected, first.events);
    // Rewinding must restore the times and the finished flags of the tracks, so that a second pass
    // gives the same list.
    reader.Rewind();
    EXPECT_EQ(expected, ReadAll(reader).events);
}

TEST(MidiFileReaderTest, RunningStatusAndOneByteMessages)
{
    // The second event has no status byte and takes over 0x90 from the one before. 0xD0 has a
    // single data byte, and the 0x02 after 0xF0 is the length of the data that follows, not part
    // of it.
    const auto file = MakeMidiFile(0, 96,
                                   {MidiTestTrack()
                                        .Event(0, {0x90, 60, 64})
                                        .Event(0, {62, 64})
                                        .Event(0, {0xD0, 9})
                                        .Event(0, {0xF0, 0x02, 0x7E, 0xF7})
                                        .End()});
    MidiFileReader reader;
    ASSERT_TRUE(reader.Parse(file.data(), static_cast<DWORD>(file.size())));
    MidiEvent event;
    const char* error = nullptr;
    ASSERT_TRUE(reader.ReadEvent(0, event, error));
    ASSERT_TRUE(reader.ReadEvent(0, event, error));
    EXPECT_EQ(0x90, event.bStatus);
    EXPECT_EQ(62, event.bData1);
    ASSERT_TRUE(reader.ReadEvent(0, event, error));
    EXPECT_EQ(0xD0, event.bStatus);
    EXPECT_EQ(9, event.bData1);
    ASSERT_TRUE(reader.ReadEvent(0, event, error));
    EXPECT_EQ(0xF0, event.bStatus);
    EXPECT_EQ(2u, event.dwDataLength);
}

TEST(MidiFileReaderTest, MalformedEventsFailWithTheirTexts)
{
    // Each track begins with a whole delta, so Parse has to accept the file and the fault shows
    // only while events are read. The last two cases hold a good note first and fail at the delta
    // that should follow it.
    struct Case {
        const char* what;
        MidiTestTrack track;
        const char* error; // "" when the failure is not reported
    } cases[] = {
        {"data byte first", MidiTestTrack().Event(0, {60, 64}), "Reference to missing running status."},
        {"sysex length cut", MidiTestTrack().Event(0, {0xF0}).Raw({0x81}), "SysEx event truncated (length)"},
        {"sysex data cut", MidiTestTrack().Event(0, {0xF0, 0x05, 0x01}), "SysEx event truncated"},
        {"meta type missing", MidiTestTrack().Event(0, {0xFF}), "Meta event truncated (length)"},
        {"meta length cut", MidiTestTrack().Event(0, {0xFF, 0x01, 0x80}), "Meta event truncated (length)"},
        {"meta data cut", MidiTestTrack().Event(0, {0xFF, 0x01, 0x04, 'a'}), "Meta event truncated"},
        {"channel message cut", MidiTestTrack().Event(0, {0x90, 60}), ""},
        {"unknown status", MidiTestTrack().Event(0, {0xF4, 0x00}).End(), ""},
        {"track ends inside a delta", MidiTestTrack().Event(0, {0x90, 60, 64}).Raw({0x83}), ""},
        {"track ends without a delta", MidiTestTrack().Event(0, {0x90, 60, 64}), ""},
    };
    for (const Case& c : cases) {
        const auto file = MakeMidiFile(0, 96, {c.track});
        MidiFileReader reader;
        ASSERT_TRUE(reader.Parse(file.data(), static_cast<DWORD>(file.size()))) << c.what;
        const ReadResult result = ReadAll(reader);
        EXPECT_TRUE(result.failed) << c.what;
        EXPECT_EQ(c.error, result.error) << c.what;
    }
}

} // namespace
