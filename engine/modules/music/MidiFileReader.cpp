#include "engine/modules/music/MidiFileReader.h"

#include <cstring>

namespace {

constexpr DWORD kChunkHeaderSize = 8;
constexpr DWORD kFileHeaderLength = 6;

DWORD ReadBe32(const BYTE* p) { return (static_cast<DWORD>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

WORD ReadBe16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }

} // namespace

bool MidiFileReader::Parse(const BYTE* data, DWORD size)
{
    m_tracks.clear();
    m_pData = data;
    m_dwSize = size;
    if (!data || size < kChunkHeaderSize + kFileHeaderLength || std::memcmp(data, "MThd", 4) != 0 ||
        ReadBe32(data + 4) != kFileHeaderLength)
        return false;
    m_wFormat = ReadBe16(data + 8);
    m_wTrackCount = ReadBe16(data + 10);
    m_wDivision = ReadBe16(data + 12);
    if (m_wTrackCount == 0)
        return false;

    DWORD at = kChunkHeaderSize + kFileHeaderLength;
    m_tracks.reserve(m_wTrackCount);
    for (WORD i = 0; i < m_wTrackCount; ++i) {
        if (size - at < kChunkHeaderSize || std::memcmp(data + at, "MTrk", 4) != 0)
            return false;
        MidiTrack track;
        track.dwLength = ReadBe32(data + at + 4);
        track.dwStart = at + kChunkHeaderSize;
        if (track.dwLength > size - track.dwStart || !StartTrack(track))
            return false;
        m_tracks.push_back(track);
        at = track.dwStart + track.dwLength;
    }
    return true;
}

// Puts the cursor on the first event and reads its delta time; an empty track is finished.
bool MidiFileReader::StartTrack(MidiTrack& track)
{
    track.dwCursor = track.dwStart;
    track.bRunningStatus = 0;
    track.dwFlags = 0;
    track.dwNextEventTime = 0;
    if (track.dwLength == 0) {
        track.dwFlags |= MIDI_TRACK_FINISHED;
        return true;
    }
    return ReadVarLen(track, track.dwNextEventTime);
}

void MidiFileReader::Rewind()
{
    // The first delta times were read once by Parse, so they read again.
    for (MidiTrack& track : m_tracks)
        StartTrack(track);
}

int MidiFileReader::FindNextTrack() const
{
    int next = -1;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        const MidiTrack& track = m_tracks[i];
        if (track.dwFlags & MIDI_TRACK_FINISHED)
            continue;
        if (next < 0 || track.dwNextEventTime < m_tracks[next].dwNextEventTime)
            next = static_cast<int>(i);
    }
    return next;
}

// Seven bits per byte, most significant first, while the high bit is set; at most four bytes.
bool MidiFileReader::ReadVarLen(MidiTrack& track, DWORD& value) const
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (track.dwCursor >= TrackEnd(track))
            return false;
        const BYTE byte = m_pData[track.dwCursor++];
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

bool MidiFileReader::ReadEvent(int index, MidiEvent& event, const char*& error)
{
    error = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_tracks.size())
        return false;
    MidiTrack& track = m_tracks[index];
    const DWORD end = TrackEnd(track);
    if (track.dwFlags & MIDI_TRACK_FINISHED || track.dwCursor >= end)
        return false;

    event = MidiEvent{};
    event.dwTime = track.dwNextEventTime;
    BYTE status = m_pData[track.dwCursor];
    if (status < 0x80) {
        if (!track.bRunningStatus) {
            error = "Reference to missing running status.";
            return false;
        }
        status = track.bRunningStatus;
    } else {
        ++track.dwCursor;
    }
    event.bStatus = status;

    if (status < 0xF0) {
        track.bRunningStatus = status;
        const DWORD dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2; // program change, channel pressure
        if (end - track.dwCursor < dataBytes)
            return false;
        event.bData1 = m_pData[track.dwCursor++];
        if (dataBytes == 2)
            event.bData2 = m_pData[track.dwCursor++];
    } else if (status == 0xF0 || status == 0xF7) {
        if (!ReadVarLen(track, event.dwDataLength)) {
            error = "SysEx event truncated (length)";
            return false;
        }
        if (end - track.dwCursor < event.dwDataLength) {
            error = "SysEx event truncated";
            return false;
        }
        event.pData = m_pData + track.dwCursor;
        track.dwCursor += event.dwDataLength;
    } else if (status == MIDI_STATUS_META) {
        if (track.dwCursor >= end) {
            error = "Meta event truncated (length)";
            return false;
        }
        event.bMetaType = m_pData[track.dwCursor++];
        if (!ReadVarLen(track, event.dwDataLength)) {
            error = "Meta event truncated (length)";
            return false;
        }
        if (end - track.dwCursor < event.dwDataLength) {
            error = "Meta event truncated";
            return false;
        }
        event.pData = m_pData + track.dwCursor;
        track.dwCursor += event.dwDataLength;
        if (event.bMetaType == MIDI_META_END_OF_TRACK)
            track.dwFlags |= MIDI_TRACK_FINISHED;
    } else {
        return false;
    }

    if (!(track.dwFlags & MIDI_TRACK_FINISHED)) {
        DWORD delta = 0;
        if (!ReadVarLen(track, delta))
            return false;
        track.dwNextEventTime += delta;
    }
    return true;
}
