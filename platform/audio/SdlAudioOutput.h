#pragma once
// The real output: SDL2_mixer decodes and mixes the sounds, FluidSynth renders MIDI into the
// same output through the mixer's music hook (the synthesiser and its sound font are made on
// the first MIDI message). Open only takes the sample rate: the two libraries (MixerLibrary.h),
// SDL's audio and the device start with the first sound or MIDI message, and a missing library
// or device then fails every sound as no sound card would. The device closes while nothing
// sounds and opens again before the next sound. Headless with SDL_AUDIODRIVER=dummy.

#include <memory>

#include "platform/audio/AudioOutput.h"

struct MixerLibrary;

// On the process's libraries (Mixer()).
std::unique_ptr<AudioOutput> MakeSdlAudioOutput();
// On the libraries `mixer` gives when the first sound or MIDI message starts the mixer (tests).
std::unique_ptr<AudioOutput> MakeSdlAudioOutput(const MixerLibrary* (*mixer)());

// The General MIDI sound font it loads: the first of Debian's that exists, or null.
const char* FindGeneralMidiSoundFont();
