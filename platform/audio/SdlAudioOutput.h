#pragma once
// The real output: SDL2_mixer decodes and mixes the sounds, FluidSynth renders MIDI into the
// same output through the mixer's music hook (the synthesiser and its sound font are made on
// the first MIDI message). The device closes while nothing sounds and opens again before the
// next sound. Headless with SDL_AUDIODRIVER=dummy.

#include <memory>

#include "platform/audio/AudioOutput.h"

std::unique_ptr<AudioOutput> MakeSdlAudioOutput();

// The General MIDI sound font it loads: the first of Debian's that exists, or null.
const char* FindGeneralMidiSoundFont();
