/*
 * Assembles tracks event by event and wraps them into a complete file image. The methods of a
 * track return the track itself, so calls can be chained. Nothing checks or completes the events,
 * and the end mark has to be added with End, which lets tests build broken tracks inside
 * well-formed chunks.
 */
#pragma once
// Builds Standard MIDI File images for the music tests.

#include <cstdint>
#include <initializer_list>
#include <vector>

class MidiTestTrack {
public:
    MidiTestTrack& Event(uint32_t delta, std::initializer_list<uint8_t> bytes)
    {
        PutVarLen(delta);
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    MidiTestTrack& Tempo(uint32_t delta, uint32_t micros)
    {
        // The tempo is stored in three bytes, highest first: 500000 becomes 07 A1 20.
        return Event(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(micros >> 16), static_cast<uint8_t>(micros >> 8),
                             static_cast<uint8_t>(micros)});
    }
    MidiTestTrack& End(uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0x00}); }
    // Raw bytes, for malformed tracks.
    MidiTestTrack& Raw(std::initializer_list<uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    // Collects groups of seven bits from the low end, then writes them in reverse, with the top
    // bit set on all but the last. 192 becomes 0x81 0x40, and 0 still gives one byte. Five groups
    // are enough for 32 bits.
    void PutVarLen(uint32_t value)
    {
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = value & 0x7F;
            value >>= 7;
        } while (value);
        while (n--)
            m_bytes.push_back(groups[n] | (n ? 0x80 : 0));
    }
    std::vector<uint8_t> m_bytes;
};

// Writes the lowest bytes of the value, highest first: 96 in two bytes is 00 60.
inline void PutBe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    while (bytes--)
        out.push_back(static_cast<uint8_t>(value >> (8 * bytes)));
}

inline std::vector<uint8_t> MakeMidiFile(uint16_t format, uint16_t division, const std::vector<MidiTestTrack>& tracks)
{
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    PutBe(out, 6, 4);
    PutBe(out, format, 2);
    PutBe(out, static_cast<uint32_t>(tracks.size()), 2);
    PutBe(out, division, 2);
    for (const MidiTestTrack& track : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutBe(out, static_cast<uint32_t>(track.Bytes().size()), 4);
        out.insert(out.end(), track.Bytes().begin(), track.Bytes().end());
    }
    return out;
}
