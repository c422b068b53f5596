// Feeds arbitrary bytes to the MIDI file reader, reads every event in merge order twice
// (the second time after a rewind), then plays what opens through the stream player on
// the null audio output, with a pause, a resume and a replay.

#include "engine/modules/music/MidiFileReader.h"
#include "engine/modules/music/MidiStreamPlayer.h"
#include "platform/audio/NullAudioOutput.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr size_t kMaxImage = 1 << 20;
constexpr WORD kSmpteDivision = 0x8000;

void ReadAllEvents(MidiFileReader& reader)
{
    for (int track; (track = reader.FindNextTrack()) >= 0;) {
        MidiEvent event;
        const char* error = nullptr;
        if (!reader.ReadEvent(track, event, error))
            return;
        if (event.dwDataLength)
            (void)event.pData[event.dwDataLength - 1];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxImage)
        return 0;
    // A copy of exactly `size` bytes, so that any read past the image is caught.
    const std::vector<BYTE> image(data, data + size);
    MidiFileReader reader;
    if (!reader.Parse(image.data(), static_cast<DWORD>(size)))
        return 0;
    ReadAllEvents(reader);
    reader.Rewind();
    ReadAllEvents(reader);
    // An SMPTE file is refused with a log line; nothing to convert.
    if (reader.GetDivision() & kSmpteDivision)
        return 0;

    static NullAudioOutput& output = NullAudioOutput::Install();
    {
        MidiStreamPlayer player;
        if (player.Open(image.data(), static_cast<DWORD>(size), nullptr)) {
            player.Play(FALSE);
            output.Advance(500);
            player.Pause();
            player.Play(FALSE);
            output.Advance(2000);
            player.Play(FALSE);
            output.Advance(500);
        }
    }
    output.ClearMidiMessages();
    return 0;
}
