/*
 * Stands in for a sound device by bookkeeping alone: nothing is rendered, and time moves only when
 * Advance moves the clock. A sound's end is not an event; its state is brought up to date when
 * FindSound next looks it up, by comparing the clock with its start. MIDI messages are stamped
 * with the clock as they arrive, so Advance goes from one stream deadline to the next instead of
 * jumping. Sound methods hold m_soundLock and then take m_lock through NowMicros, so m_soundLock
 * must not be taken while m_lock is held.
 */
#include "platform/audio/NullAudioOutput.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/MidiStreamDevice.h"
#include "platform/win/LittleEndian.h"

// Walks the chunks from offset 12 until it meets the data chunk, which needs a fmt chunk before
// it. micros is written only on success.
bool WaveDurationMicros(const void* data, size_t size, uint64_t& micros)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0;
    size_t at = 12;
    // at never passes size here, so the unsigned subtraction cannot wrap.
    while (size - at >= 8) {
        const uint32_t length = ReadLe32(bytes + at + 4);
        const size_t body = at + 8;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
            if (length < 16 || size - body < 16)
                return false;
            byteRate = ReadLe32(bytes + body + 8);
        } else if (std::memcmp(bytes + at, "data", 4) == 0) {
            // Also catches a data chunk ahead of the fmt chunk, and keeps the division below from
            // dividing by zero.
            if (byteRate == 0)
                return false;
            // A length beyond the buffer counts only the bytes present. 44100 bytes at 88200 bytes
            // a second give 500000 us.
            const uint64_t dataBytes = std::min<uint64_t>(length, size - body);
            micros = dataBytes * 1000000 / byteRate;
            return true;
        }
        if (size - body < length)
            return false;
        // Chunks are padded to even lengths: a body at 20 of length 5 puts the next header at 26.
        at = body + length + (length & 1);
        if (at > size)
            return false;
    }
    return false;
}

NullAudioOutput& NullAudioOutput::Install(bool deviceAvailable)
{
    auto output = std::make_unique<NullAudioOutput>(deviceAvailable);
    NullAudioOutput& ref = *output;
    InstallAudioOutput(std::move(output));
    return ref;
}

// The clock stops at every MIDI event that falls due on the way, so that each is played,
// and recorded, at its own time.
void NullAudioOutput::Advance(DWORD milliseconds)
{
    const uint64_t target = NowMicros() + static_cast<uint64_t>(milliseconds) * 1000;
    for (;;) {
        // Called without m_lock, which the streams' threads need to read the clock and record
        // their messages.
        SettleMidiStreams();
        uint64_t next = 0;
        if (!NextMidiDeadline(next) || next > target)
            break;
        std::lock_guard<std::mutex> guard(m_lock);
        // A deadline already past must not turn the clock back.
        m_nowMicros = std::max(m_nowMicros, next);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_nowMicros = target;
    }
    SettleMidiStreams();
}

std::vector<NullAudioOutput::MidiMessage> NullAudioOutput::MidiMessages() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_midi;
}

void NullAudioOutput::ClearMidiMessages()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_midi.clear();
}

int NullAudioOutput::MidiResets() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nMidiResets;
}

float NullAudioOutput::Volume() const
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    return m_fVolume;
}

size_t NullAudioOutput::SoundCount() const
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    return m_sounds.size();
}

bool NullAudioOutput::IsOpen() const
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    return m_bOpen;
}

void NullAudioOutput::SetVolume(float volume)
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    m_fVolume = volume;
}

bool NullAudioOutput::Open(DWORD)
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    if (m_bOpen || !m_bDeviceAvailable)
        return false;
    m_bOpen = true;
    return true;
}

void NullAudioOutput::Close()
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    // m_dwLastId is kept, so ids from before a Close do not come to name new sounds after it.
    m_sounds.clear();
    m_bOpen = false;
}

DWORD NullAudioOutput::CreateSound(const void* data, size_t size)
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    uint64_t length = 0;
    if (!m_bOpen || !WaveDurationMicros(data, size, length))
        return 0;
    // Ids start at 1, which leaves 0 to mean failure.
    m_sounds.emplace_back(++m_dwLastId, Sound{length, 0, 0, AudioSoundState::Stopped, false});
    return m_dwLastId;
}

// The caller holds m_soundLock; the pointer holds only until m_sounds changes.
NullAudioOutput::Sound* NullAudioOutput::FindSound(DWORD id)
{
    auto it = std::find_if(m_sounds.begin(), m_sounds.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == m_sounds.end())
        return nullptr;
    Settle(it->second);
    return &it->second;
}

// A playing sound that has reached its end by now stops there.
void NullAudioOutput::Settle(Sound& sound) const
{
    if (sound.state != AudioSoundState::Playing || sound.loop)
        return;
    const uint64_t now = NowMicros();
    if (now - sound.startedAt >= sound.lengthMicros) {
        sound.state = AudioSoundState::Stopped;
        sound.positionMicros = 0;
    }
}

bool NullAudioOutput::FreeSound(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    auto it = std::find_if(m_sounds.begin(), m_sounds.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == m_sounds.end())
        return false;
    m_sounds.erase(it);
    return true;
}

bool NullAudioOutput::PlaySound(DWORD id, bool fromStart, bool loop)
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    Sound* sound = FindSound(id);
    if (!sound)
        return false;
    // A sound already playing keeps its position and its loop setting.
    if (!fromStart && sound->state == AudioSoundState::Playing)
        return true;
    if (fromStart || sound->state == AudioSoundState::Stopped)
        sound->positionMicros = 0;
    // Backdated by the part already played: paused at 300000 us and resumed at clock 1000000, it
    // counts as started at 700000.
    sound->startedAt = NowMicros() - sound->positionMicros;
    sound->state = AudioSoundState::Playing;
    sound->loop = loop;
    return true;
}

bool NullAudioOutput::PauseSound(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    Sound* sound = FindSound(id);
    if (!sound)
        return false;
    if (sound->state == AudioSoundState::Playing) {
        sound->positionMicros = NowMicros() - sound->startedAt;
        sound->state = AudioSoundState::Paused;
    }
    return true;
}

bool NullAudioOutput::StopSound(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    Sound* sound = FindSound(id);
    if (!sound)
        return false;
    sound->state = AudioSoundState::Stopped;
    sound->positionMicros = 0;
    return true;
}

AudioSoundState NullAudioOutput::GetSoundState(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_soundLock);
    Sound* sound = FindSound(id);
    return sound ? sound->state : AudioSoundState::Stopped;
}

// A synchronous wave takes its own length of virtual time.
void NullAudioOutput::WaitSoundEnd(DWORD id)
{
    uint64_t left = 0;
    {
        std::lock_guard<std::mutex> guard(m_soundLock);
        Sound* sound = FindSound(id);
        if (!sound || sound->state != AudioSoundState::Playing || sound->loop)
            return;
        left = sound->lengthMicros - (NowMicros() - sound->startedAt);
    }
    // Rounded up, as 1500 us left needs 2 ms to reach the end. m_soundLock is released by now, so
    // stream callbacks run meanwhile can use sounds.
    Advance(static_cast<DWORD>((left + 999) / 1000));
}

void NullAudioOutput::MidiShortMessage(DWORD message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Reads m_nowMicros directly, because NowMicros would lock m_lock a second time.
    m_midi.push_back(MidiMessage{m_nowMicros, message});
}

void NullAudioOutput::MidiReset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_nMidiResets;
}

uint64_t NullAudioOutput::NowMicros() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nowMicros;
}
