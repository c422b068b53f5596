#pragma once
// An output without a device, on a virtual clock, for tests. A sound is a WAV image (other
// data does not decode) that is active for the length its header gives; MIDI messages are
// recorded with the virtual time they were played at.

#include <mutex>
#include <vector>

#include "platform/audio/AudioOutput.h"

class NullAudioOutput final : public AudioOutput {
public:
    struct MidiMessage {
        uint64_t timeMicros;
        DWORD message;
    };

    // Makes a fresh null output the current one and returns it; it lives until the next
    // InstallAudioOutput. With deviceAvailable false, Open fails as without a sound card.
    static NullAudioOutput& Install(bool deviceAvailable = true);

    explicit NullAudioOutput(bool deviceAvailable) : m_bDeviceAvailable(deviceAvailable) {}

    //---- Test controls ----
    // Moves the clock on, then returns once every open MIDI stream has played all that is
    // due and its callbacks have run.
    void Advance(DWORD milliseconds);
    std::vector<MidiMessage> MidiMessages() const;
    void ClearMidiMessages();
    int MidiResets() const;
    float Volume() const;
    size_t SoundCount() const;

    //---- AudioOutput ----
    bool Open(DWORD frequency) override;
    void Close() override;
    bool IsOpen() const override;
    void SetVolume(float volume) override;

    DWORD CreateSound(const void* data, size_t size) override;
    bool FreeSound(DWORD id) override;
    bool PlaySound(DWORD id, bool fromStart, bool loop) override;
    bool PauseSound(DWORD id) override;
    bool StopSound(DWORD id) override;
    AudioSoundState GetSoundState(DWORD id) override;
    void WaitSoundEnd(DWORD id) override;

    void MidiShortMessage(DWORD message) override;
    void MidiReset() override;

    bool HasVirtualClock() const override { return true; }
    uint64_t NowMicros() const override;

private:
    struct Sound {
        uint64_t lengthMicros;
        uint64_t positionMicros; // where it stands while not playing
        uint64_t startedAt;      // clock reading at which it stood at 0 while playing
        AudioSoundState state;
        bool loop;
    };
    Sound* FindSound(DWORD id);
    void Settle(Sound& sound) const;

    const bool m_bDeviceAvailable;
    mutable std::mutex m_soundLock; // the device and the sounds
    bool m_bOpen = false;
    float m_fVolume = 1.0f;
    DWORD m_dwLastId = 0;
    std::vector<std::pair<DWORD, Sound>> m_sounds;

    mutable std::mutex m_lock; // the clock and the MIDI record: the streams' threads use them
    uint64_t m_nowMicros = 0;
    std::vector<MidiMessage> m_midi;
    int m_nMidiResets = 0;
};

// Parses a RIFF WAVE header: the play length of its data chunk. False for anything else.
bool WaveDurationMicros(const void* data, size_t size, uint64_t& micros);
