// sndPlaySoundA: one wave at a time on the shared output, which it keeps open once used.

#include <cstring>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mmsystem.h"
#include "platform/win/LittleEndian.h"

namespace {

constexpr DWORD kWaveFrequency = 44100;
constexpr UINT kKnownFlags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP;

struct WavePlayer {
    bool acquired = false;
    DWORD generation = 0;
    DWORD sound = 0; // the current wave, 0 when none
};

WavePlayer& Player()
{
    static WavePlayer player;
    if (player.generation != AudioOutputGeneration())
        player = WavePlayer{false, AudioOutputGeneration(), 0};
    return player;
}

// A memory wave carries its own length in its RIFF header; 0 for anything else.
size_t RiffImageSize(LPCSTR image)
{
    if (std::memcmp(image, "RIFF", 4) != 0)
        return 0;
    return static_cast<size_t>(ReadLe32(image + 4)) + 8;
}

} // namespace

BOOL sndPlaySoundA(LPCSTR pszSound, UINT fuSound)
{
    WavePlayer& player = Player();
    AudioOutput& output = CurrentAudioOutput();
    if (fuSound & ~kKnownFlags)
        return FALSE;
    if ((fuSound & SND_NOSTOP) && player.sound && output.GetSoundState(player.sound) == AudioSoundState::Playing)
        return FALSE;
    if (player.sound) {
        output.FreeSound(player.sound);
        player.sound = 0;
    }
    if (!pszSound)
        return TRUE;
    // A looping wave needs SND_ASYNC, as on Windows; names and aliases are not played.
    if (!(fuSound & SND_MEMORY) || ((fuSound & SND_LOOP) && !(fuSound & SND_ASYNC)))
        return FALSE;
    if (!player.acquired && !(player.acquired = AcquireAudioOutput(kWaveFrequency)))
        return FALSE;
    player.sound = output.CreateSound(pszSound, RiffImageSize(pszSound));
    if (!player.sound || !output.PlaySound(player.sound, true, (fuSound & SND_LOOP) != 0))
        return FALSE;
    if (!(fuSound & SND_ASYNC))
        output.WaitSoundEnd(player.sound);
    return TRUE;
}
