// SDL2_mixer and FluidSynth loaded on first use: found whole, or refused with the reason.

#include "platform/audio/MixerLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
constexpr const char* kSynth = "libfluidsynth.so.3";

TEST(MixerLibraryTest, LoadsEveryFunctionOrSaysWhatIsMissing)
{
    struct Case {
        const char* mixer;
        const char* synth;
        const char* errorHas; // null: loads
    };
    const Case cases[] = {
        {kMixer, kSynth, nullptr},
        {"libqrw-no-such-mixer.so.0", kSynth, "libqrw-no-such-mixer.so.0"},
        {kMixer, "libqrw-no-such-synth.so.3", "libqrw-no-such-synth.so.3"},
        // A library, but not the one asked for.
        {"libz.so.1", kSynth, "SDL2_mixer has no function Mix_Init"},
        {kMixer, "libz.so.1", "FluidSynth has no function new_fluid_settings"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<MixerLibrary> api = LoadMixerLibrary(c.mixer, c.synth, &error);
        if (!c.errorHas) {
            ASSERT_NE(api, nullptr) << c.mixer << ", " << c.synth << ": " << error;
            EXPECT_NE(api->Mix_Paused, nullptr) << "the mixer's last function is found too";
            EXPECT_NE(api->fluid_synth_all_notes_off, nullptr) << "the synthesiser's last function is found too";
            continue;
        }
        EXPECT_EQ(api, nullptr) << c.mixer << ", " << c.synth;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.mixer << ", " << c.synth << ": " << error;
    }
}

TEST(MixerLibraryTest, TheProcessLibrariesAreLoadedOnce)
{
    const MixerLibrary* first = Mixer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Mixer(), first);
    fluid_settings_t* settings = first->new_fluid_settings();
    ASSERT_NE(settings, nullptr) << "the functions found are the library's";
    first->delete_fluid_settings(settings);
}

} // namespace
