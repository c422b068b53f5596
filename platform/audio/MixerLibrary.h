#pragma once
// SDL2_mixer and FluidSynth, loaded with the first sound or MIDI message instead of at every
// start: the mixer brings its decoders and FluidSynth its own audio drivers, sound-file and
// GLib libraries, about twenty in all, which a game with its sounds and music off never uses.

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <memory>
#include <string>

// The functions the SDL output calls, by their library names.
struct MixerLibrary {
    //---- SDL2_mixer ----
    decltype(&::Mix_Init) Mix_Init;
    decltype(&::Mix_Quit) Mix_Quit;
    decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels;
    decltype(&::Mix_MasterVolume) Mix_MasterVolume;
    decltype(&::Mix_ChannelFinished) Mix_ChannelFinished;
    decltype(&::Mix_HookMusic) Mix_HookMusic;
    decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk;
    decltype(&::Mix_PlayChannel) Mix_PlayChannel;
    decltype(&::Mix_Pause) Mix_Pause;
    decltype(&::Mix_Resume) Mix_Resume;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel;
    decltype(&::Mix_Playing) Mix_Playing;
    decltype(&::Mix_Paused) Mix_Paused;

    //---- FluidSynth ----
    decltype(&::new_fluid_settings) new_fluid_settings;
    decltype(&::delete_fluid_settings) delete_fluid_settings;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum;
    decltype(&::fluid_settings_setint) fluid_settings_setint;
    decltype(&::new_fluid_synth) new_fluid_synth;
    decltype(&::delete_fluid_synth) delete_fluid_synth;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload;
    decltype(&::fluid_synth_get_gain) fluid_synth_get_gain;
    decltype(&::fluid_synth_set_gain) fluid_synth_set_gain;
    decltype(&::fluid_synth_get_active_voice_count) fluid_synth_get_active_voice_count;
    decltype(&::fluid_synth_write_s16) fluid_synth_write_s16;
    decltype(&::fluid_synth_noteon) fluid_synth_noteon;
    decltype(&::fluid_synth_noteoff) fluid_synth_noteoff;
    decltype(&::fluid_synth_key_pressure) fluid_synth_key_pressure;
    decltype(&::fluid_synth_cc) fluid_synth_cc;
    decltype(&::fluid_synth_program_change) fluid_synth_program_change;
    decltype(&::fluid_synth_channel_pressure) fluid_synth_channel_pressure;
    decltype(&::fluid_synth_pitch_bend) fluid_synth_pitch_bend;
    decltype(&::fluid_synth_all_notes_off) fluid_synth_all_notes_off;
};

// The process's libraries (libSDL2_mixer-2.0.so.0 and libfluidsynth.so.3), loaded on the
// first call from any thread; null when they cannot be loaded, said once on standard error.
// Never unloaded.
const MixerLibrary* Mixer();

// Loads the two libraries of those file names and finds every function; null when a library
// or a function is missing, *error then naming which. The libraries stay loaded when it succeeds.
std::unique_ptr<MixerLibrary> LoadMixerLibrary(const char* mixerFile, const char* synthFile, std::string* error);
