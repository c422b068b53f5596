#pragma once
// The sound output behind BASS, sndPlaySoundA and the MIDI streams: decoded sounds, each on
// a channel of its own, a General MIDI synthesiser and the clock the MIDI streams run on.
// The process has one current output: SDL2_mixer with FluidSynth unless a test installs
// the null output (NullAudioOutput.h).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win/Types.h"

enum class AudioSoundState {
    Stopped,
    Playing,
    Paused,
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    //---- Device ----
    // Opens the output at the given sample rate; false when it cannot be opened. An output may
    // leave its device for the first sound (the SDL one does): a device missing then fails
    // each sound instead.
    virtual bool Open(DWORD frequency) = 0;
    // Frees every sound and closes the device.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Master volume of every channel and of the synthesiser, 0.0 to 1.0.
    virtual void SetVolume(float volume) = 0;

    //---- Sounds (the opening thread only) ----
    // Decodes an image into a new sound; 0 when it does not decode. Ids are never reused.
    virtual DWORD CreateSound(const void* data, size_t size) = 0;
    virtual bool FreeSound(DWORD id) = 0;
    // fromStart plays from the beginning; otherwise a paused sound resumes, a playing one
    // goes on and a stopped one starts again.
    virtual bool PlaySound(DWORD id, bool fromStart, bool loop) = 0;
    virtual bool PauseSound(DWORD id) = 0;
    virtual bool StopSound(DWORD id) = 0;
    virtual AudioSoundState GetSoundState(DWORD id) = 0;
    // Returns once the sound no longer plays (a synchronous wave).
    virtual void WaitSoundEnd(DWORD id) = 0;

    //---- MIDI synthesiser (any thread) ----
    // A channel message: status, data 1 << 8, data 2 << 16.
    virtual void MidiShortMessage(DWORD message) = 0;
    // Every note off and every controller back to its default.
    virtual void MidiReset() = 0;

    //---- Clock of the MIDI streams (any thread) ----
    // A virtual clock only moves when a test advances it (NullAudioOutput::Advance).
    virtual bool HasVirtualClock() const = 0;
    virtual uint64_t NowMicros() const = 0;
};

// The current output; created on first use.
AudioOutput& CurrentAudioOutput();
// Replaces the current output (tests): the old one is closed, its sounds are gone. No MIDI
// stream may be open.
void InstallAudioOutput(std::unique_ptr<AudioOutput> output);

// BASS and the wave player share the device: the first user opens it, the last closes it.
bool AcquireAudioOutput(DWORD frequency);
void ReleaseAudioOutput();
// Changes with every InstallAudioOutput, so that users forget the sounds of an old output.
DWORD AudioOutputGeneration();
