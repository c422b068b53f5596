#pragma once

#include "platform/win/Types.h"

#include <vector>

// Track flag: the track has reached its end.
constexpr DWORD MIDI_TRACK_FINISHED = 0x1;

// Where one track of a Standard MIDI File lies in the image and where its reader stands.
// Offsets are from the start of the image.
struct MidiTrack {
    DWORD dwFlags = 0;
    DWORD dwLength = 0;
    DWORD dwStart = 0;         // first byte after the chunk header
    DWORD dwCursor = 0;        // next byte to read
    DWORD dwNextEventTime = 0; // absolute ticks of its next event
    BYTE bRunningStatus = 0;
};

// One event read from a track. Meta and system-exclusive data point into the image.
struct MidiEvent {
    DWORD dwTime = 0; // absolute ticks
    BYTE bStatus = 0; // channel status, 0xF0/0xF7 (system exclusive) or 0xFF (meta)
    BYTE bData1 = 0;
    BYTE bData2 = 0;
    BYTE bMetaType = 0;
    DWORD dwDataLength = 0;
    const BYTE* pData = nullptr;
};

constexpr BYTE MIDI_STATUS_META = 0xFF;
constexpr BYTE MIDI_META_END_OF_TRACK = 0x2F;
constexpr BYTE MIDI_META_TEMPO = 0x51;

// Reads the header and the tracks of a Standard MIDI File that lies in memory. The image is
// not owned and must outlive the reader's use. Every length and count is checked against
// the image, so a malformed file fails instead of being read past its end.
class MidiFileReader {
public:
    // "MThd" with a header length of 6, then as many "MTrk" chunks as the header counts,
    // each inside the image. False for anything else.
    bool Parse(const BYTE* data, DWORD size);

    WORD GetFormat() const { return m_wFormat; }
    WORD GetTrackCount() const { return m_wTrackCount; }
    // Ticks per quarter note; bit 15 set marks an SMPTE division.
    WORD GetDivision() const { return m_wDivision; }
    const std::vector<MidiTrack>& GetTracks() const { return m_tracks; }

    // Every track back to its start, its first delta time read again.
    void Rewind();
    // The unfinished track whose next event comes first (on equal times the earlier one in
    // the file), or -1 when every track is finished.
    int FindNextTrack() const;
    // Reads the next event of a track. On failure `error` gets the parse error text to
    // report, or null for a failure that is not reported.
    bool ReadEvent(int track, MidiEvent& event, const char*& error);

private:
    bool StartTrack(MidiTrack& track);
    bool ReadVarLen(MidiTrack& track, DWORD& value) const;
    DWORD TrackEnd(const MidiTrack& track) const { return track.dwStart + track.dwLength; }

    const BYTE* m_pData = nullptr;
    DWORD m_dwSize = 0;
    WORD m_wFormat = 0;
    WORD m_wTrackCount = 0;
    WORD m_wDivision = 0;
    std::vector<MidiTrack> m_tracks;
};
