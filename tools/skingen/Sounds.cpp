// Sound effects synthesised as 16-bit mono WAV, and the background tune as a MIDI file.

#include "tools/skingen/Sounds.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

enum class Wave { Sine, Square, Noise, Pluck };

struct Note {
    double start;   // s
    double length;  // s
    double freq;    // Hz (a noise's brightness)
    double endFreq; // glide target, 0 for none
    double volume;  // 0 .. 1
    Wave wave;
};

struct SoundSpec {
    Pack pack;
    const char8_t* name;
    std::vector<Note> notes;
};

// A fixed linear congruential generator, so noise is the same at every build.
struct Noise {
    uint32_t state = 0x1234567u;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

std::vector<int16_t> Render(const std::vector<Note>& notes)
{
    double end = 0;
    for (const Note& n : notes)
        end = std::max(end, n.start + n.length);
    std::vector<double> mix(size_t(end * kRate) + 1, 0.0);
    Noise noise;
    for (const Note& n : notes) {
        const size_t first = size_t(n.start * kRate), count = size_t(n.length * kRate);
        double phase = 0, low = 0;
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / kRate, u = double(i) / count;
            const double freq = n.endFreq > 0 ? n.freq + (n.endFreq - n.freq) * u : n.freq;
            phase += 2 * M_PI * freq / kRate;
            // A short attack, then an exponential fall.
            const double envelope = std::min(1.0, t / 0.004) * std::exp(-4.0 * u);
            double v = 0;
            switch (n.wave) {
            case Wave::Sine:
                v = std::sin(phase);
                break;
            case Wave::Square:
                v = std::sin(phase) > 0 ? 0.6 : -0.6;
                break;
            case Wave::Pluck:
                v = std::sin(phase) * 0.7 + std::sin(2 * phase) * 0.2 + std::sin(3 * phase) * 0.1;
                break;
            case Wave::Noise: {
                const double k = std::min(1.0, n.freq / kRate * 2 * M_PI);
                low += (noise.Next() - low) * k;
                v = low * 1.6;
                break;
            }
            }
            mix[first + i] += v * envelope * n.volume;
        }
    }
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = int16_t(std::lround(std::clamp(mix[i], -1.0, 1.0) * 30000));
    return samples;
}

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const char* text)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(text[i]));
}

std::vector<uint8_t> Wav(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    const uint32_t data = uint32_t(samples.size() * 2);
    PutText(out, "RIFF");
    Put(out, 36 + data, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 1, 2); // mono
    Put(out, kRate, 4);
    Put(out, kRate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    PutText(out, "data");
    Put(out, data, 4);
    for (int16_t s : samples)
        Put(out, uint16_t(s), 2);
    return out;
}

Note Tone(double start, double length, double freq, double volume = 0.5, Wave wave = Wave::Pluck)
{
    return {start, length, freq, 0, volume, wave};
}

Note Glide(double start, double length, double from, double to, double volume = 0.5, Wave wave = Wave::Sine)
{
    return {start, length, from, to, volume, wave};
}

Note Hiss(double start, double length, double brightness, double volume = 0.5)
{
    return {start, length, brightness, 0, volume, Wave::Noise};
}

std::vector<Note> Chime(std::initializer_list<double> freqs, double step, double length = 0.5)
{
    std::vector<Note> notes;
    double t = 0;
    for (double f : freqs) {
        notes.push_back(Tone(t, length, f, 0.4));
        t += step;
    }
    return notes;
}

std::vector<Note> Claps()
{
    std::vector<Note> notes;
    for (int i = 0; i < 8; ++i)
        notes.push_back(Hiss(i * 0.11 + (i % 3) * 0.01, 0.08, 6000, 0.7));
    return notes;
}

std::vector<SoundSpec> Sounds()
{
    return {
        // Buttons and the side column.
        {Pack::Frame, u8"SndTouchButton", {Tone(0, 0.04, 1800, 0.25, Wave::Sine)}},
        {Pack::Frame, u8"SndHitButton", {Tone(0, 0.06, 900, 0.5), Hiss(0, 0.03, 5000, 0.3)}},
        {Pack::Frame, u8"SndHi", Chime({784, 988}, 0.12)},
        {Pack::Frame, u8"SndAhoo", {Glide(0, 0.45, 420, 820, 0.5, Wave::Pluck)}},
        {Pack::Frame, u8"snd_dang", {Tone(0, 0.6, 660, 0.6), Tone(0, 0.6, 1320, 0.2)}},
        {Pack::Frame, u8"Snd_GameStart", Chime({523, 659, 784, 1047}, 0.1)},
        {Pack::Frame, u8"SndSelectBlock", {Tone(0, 0.05, 1200, 0.35, Wave::Sine)}},
        {Pack::Frame, u8"SndFa", Chime({659, 523}, 0.12)},
        {Pack::Chat, u8"snd_msg", Chime({880, 1175}, 0.09, 0.3)},
        // Card table.
        {Pack::Common, u8"Snd_msg", Chime({880, 1175}, 0.09, 0.3)},
        {Pack::Common, u8"Snd_GameWin", Chime({523, 659, 784, 1047, 1319}, 0.12, 0.7)},
        {Pack::Common, u8"Snd_lose", Chime({392, 349, 311, 262}, 0.18, 0.6)},
        {Pack::Common, u8"Snd_clap", Claps()},
        {Pack::Common, u8"snd_ArrageTable", Chime({587, 740, 880}, 0.1)},
        {Pack::Common, u8"snd_sort", {Hiss(0, 0.12, 3000, 0.4), Hiss(0.1, 0.12, 3500, 0.35)}},
        {Pack::Common, u8"Snd_HitCard", {Hiss(0, 0.05, 4000, 0.6), Tone(0, 0.05, 300, 0.3, Wave::Sine)}},
        {Pack::Common, u8"Snd_DealCard", {Hiss(0, 0.09, 7000, 0.45)}},
        {Pack::Common, u8"Snd_BeginThrow", Chime({698, 880}, 0.08, 0.3)},
        {Pack::Common, u8"Snd_MoveCard", {Hiss(0, 0.06, 2500, 0.35)}},
        {Pack::Common, u8"Snd_Pass", {Tone(0, 0.2, 330, 0.4, Wave::Sine)}},
        {Pack::Common, u8"Snd_Rang", {Glide(0, 0.3, 600, 400, 0.45)}},
        {Pack::Common, u8"Snd_RangWei", {Glide(0, 0.4, 700, 350, 0.45)}},
        {Pack::Common, u8"Snd_CallBao", Chime({784, 784, 1047}, 0.1)},
        {Pack::Common, u8"Snd_LaoPao", {Hiss(0, 0.35, 900, 0.8), Tone(0, 0.3, 110, 0.6, Wave::Sine)}},
        {Pack::Common, u8"Snd_Throw", {Hiss(0, 0.08, 5000, 0.6)}},
        {Pack::Common, u8"Snd_Throw2", {Hiss(0, 0.12, 2500, 0.8), Tone(0, 0.1, 180, 0.5, Wave::Sine)}},
        {Pack::Common, u8"Snd_ZouKe", Chime({659, 784, 988, 1319}, 0.09, 0.5)},
        {Pack::Common,
         u8"Snd_Alert",
         {Tone(0, 0.12, 1400, 0.4, Wave::Square), Tone(0.18, 0.12, 1400, 0.4, Wave::Square)}},
    };
}

void PutBig(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutDelta(std::vector<uint8_t>& out, uint32_t delta)
{
    uint8_t bytes[4];
    int n = 0;
    bytes[n++] = delta & 0x7F;
    while (delta >>= 7)
        bytes[n++] = uint8_t(0x80 | (delta & 0x7F));
    while (n)
        out.push_back(bytes[--n]);
}

// A short, calm loop in a pentatonic scale: melody on a flute, chords on strings.
std::vector<uint8_t> Tune()
{
    static const int kMelody[] = {67, 69, 72, 69, 67, 64, 62, 64, 67, 72, 74, 72, 69, 67, 64, 67,
                                  69, 72, 74, 76, 74, 72, 69, 67, 64, 62, 64, 67, 69, 67, 64, 62};
    static const int kChords[] = {48, 45, 43, 48, 45, 43, 41, 43};
    constexpr uint32_t kBeat = 240; // ticks per quarter note / 2 per melody note
    std::vector<uint8_t> track;
    auto event = [&track](uint32_t delta, std::initializer_list<uint8_t> bytes) {
        PutDelta(track, delta);
        for (uint8_t b : bytes)
            track.push_back(b);
    };
    event(0, {0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}); // 100 beats a minute
    event(0, {0xC0, 73});                           // flute
    event(0, {0xC1, 48});                           // strings
    uint32_t pending = 0;
    for (size_t i = 0; i < std::size(kMelody); ++i) {
        if (i % 4 == 0) {
            const uint8_t root = uint8_t(kChords[(i / 4) % std::size(kChords)]);
            event(pending, {0x91, root, 60});
            event(0, {0x91, uint8_t(root + 7), 50});
            pending = 0;
        }
        event(pending, {0x90, uint8_t(kMelody[i]), 80});
        event(kBeat, {0x80, uint8_t(kMelody[i]), 0});
        pending = 0;
        if (i % 4 == 3) {
            const uint8_t root = uint8_t(kChords[(i / 4) % std::size(kChords)]);
            event(0, {0x81, root, 0});
            event(0, {0x81, uint8_t(root + 7), 0});
        }
    }
    event(kBeat, {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> out;
    PutText(out, "MThd");
    PutBig(out, 6, 4);
    PutBig(out, 0, 2); // one track
    PutBig(out, 1, 2);
    PutBig(out, 480, 2);
    PutText(out, "MTrk");
    PutBig(out, uint32_t(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

} // namespace

void DrawSounds(SkinOutput& out)
{
    for (const SoundSpec& s : Sounds())
        out.Data(s.pack, Text(s.name) + u8".wav", Wav(Render(s.notes)));
    out.Data(Pack::Common, u8"default.mid", Tune());
}
