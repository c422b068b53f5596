/*
 * Loads SDL2_mixer and FluidSynth at run time and fills a table of pointers to their functions.
 * LoadMixerLibrary gives a table only when both libraries load and every function is found, and
 * otherwise frees what it loaded and returns null. Mixer() does this once for the process, with
 * the fixed file names, and hands the same result to each caller.
 */
#include "platform/audio/MixerLibrary.h"

#include <cstdio>

#include "platform/win/SharedLibrary.h"

namespace {

constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
constexpr const char* kSynthFile = "libfluidsynth.so.3";

// The chain stops at the first function not found, so no later lookup touches error. A function
// added to the table needs its entry here too, or loading would succeed without having looked it
// up.
bool FindMixer(void* mixer, MixerLibrary* api, std::string* error)
{
    auto find = [&](const char* name, auto* slot) {
        return FindSharedFunction(mixer, "SDL2_mixer", name, slot, error);
    };
    return find("Mix_Init", &api->Mix_Init) && find("Mix_Quit", &api->Mix_Quit) &&
           find("Mix_OpenAudioDevice", &api->Mix_OpenAudioDevice) && find("Mix_CloseAudio", &api->Mix_CloseAudio) &&
           find("Mix_AllocateChannels", &api->Mix_AllocateChannels) &&
           find("Mix_MasterVolume", &api->Mix_MasterVolume) && find("Mix_ChannelFinished", &api->Mix_ChannelFinished) &&
           find("Mix_HookMusic", &api->Mix_HookMusic) && find("Mix_LoadWAV_RW", &api->Mix_LoadWAV_RW) &&
           find("Mix_FreeChunk", &api->Mix_FreeChunk) && find("Mix_PlayChannel", &api->Mix_PlayChannel) &&
           find("Mix_Pause", &api->Mix_Pause) && find("Mix_Resume", &api->Mix_Resume) &&
           find("Mix_HaltChannel", &api->Mix_HaltChannel) && find("Mix_Playing", &api->Mix_Playing) &&
           find("Mix_Paused", &api->Mix_Paused);
}

bool FindSynth(void* synth, MixerLibrary* api, std::string* error)
{
    // The generic slot parameter lets one lambda serve pointers of every function type.
    auto find = [&](const char* name, auto* slot) {
        return FindSharedFunction(synth, "FluidSynth", name, slot, error);
    };
    return find("new_fluid_settings", &api->new_fluid_settings) &&
           find("delete_fluid_settings", &api->delete_fluid_settings) &&
           find("fluid_settings_setnum", &api->fluid_settings_setnum) &&
           find("fluid_settings_setint", &api->fluid_settings_setint) &&
           find("new_fluid_synth", &api->new_fluid_synth) && find("delete_fluid_synth", &api->delete_fluid_synth) &&
           find("fluid_synth_sfload", &api->fluid_synth_sfload) &&
           find("fluid_synth_get_gain", &api->fluid_synth_get_gain) &&
           find("fluid_synth_set_gain", &api->fluid_synth_set_gain) &&
           find("fluid_synth_get_active_voice_count", &api->fluid_synth_get_active_voice_count) &&
           find("fluid_synth_write_s16", &api->fluid_synth_write_s16) &&
           find("fluid_synth_noteon", &api->fluid_synth_noteon) &&
           find("fluid_synth_noteoff", &api->fluid_synth_noteoff) &&
           find("fluid_synth_key_pressure", &api->fluid_synth_key_pressure) &&
           find("fluid_synth_cc", &api->fluid_synth_cc) &&
           find("fluid_synth_program_change", &api->fluid_synth_program_change) &&
           find("fluid_synth_channel_pressure", &api->fluid_synth_channel_pressure) &&
           find("fluid_synth_pitch_bend", &api->fluid_synth_pitch_bend) &&
           find("fluid_synth_all_notes_off", &api->fluid_synth_all_notes_off);
}

} // namespace

std::unique_ptr<MixerLibrary> LoadMixerLibrary(const char* mixerFile, const char* synthFile, std::string* error)
{
    void* mixer = LoadSharedLibrary(mixerFile, error);
    if (!mixer)
        return nullptr;
    void* synth = LoadSharedLibrary(synthFile, error);
    if (!synth) {
        // The mixer is of no use without the synthesiser, so its handle is given back before
        // failing.
        FreeSharedLibrary(mixer);
        return nullptr;
    }
    auto api = std::make_unique<MixerLibrary>();
    // A failure may leave the table partly filled; it is dropped with api and never reaches the
    // caller.
    if (!FindMixer(mixer, api.get(), error) || !FindSynth(synth, api.get(), error)) {
        FreeSharedLibrary(synth);
        FreeSharedLibrary(mixer);
        return nullptr;
    }
    // Both libraries stay loaded on success, because the table's pointers lead into their code.
    return api;
}

const MixerLibrary* Mixer()
{
    // The initialiser runs once, and threads arriving meanwhile wait for it. A failure is kept as
    // well: the message appears once, later calls return null and loading is not tried again.
    static const MixerLibrary* const api = [] {
        std::string error;
        std::unique_ptr<MixerLibrary> loaded = LoadMixerLibrary(kMixerFile, kSynthFile, &error);
        if (!loaded)
            std::fprintf(stderr, "audio: %s; no sound or music is played\n", error.c_str());
        // Released from its owner and never deleted, so the table can still be used while other
        // static objects are destroyed at exit.
        return static_cast<const MixerLibrary*>(loaded.release());
    }();
    return api;
}
