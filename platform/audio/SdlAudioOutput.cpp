#include "platform/audio/SdlAudioOutput.h"

#include "platform/audio/MixerLibrary.h"
#include "platform/win/LibraryStart.h"
#include "platform/win/ThreadRole.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <time.h>
#include <vector>

namespace {

constexpr int kMidiChannels = 16;
// 46 ms at 44.1 kHz: the mixer's thread wakes about 22 times a second, a click still sounds at once.
constexpr int kChunkFrames = 2048;
// After the last voice ends the synthesiser runs this long more, so a reverb's tail rings out.
constexpr int kTailSeconds = 3;
constexpr BYTE kControllerResetAll = 121;
// With nothing sounding for this long the device closes and its thread stops waking; the next
// sound opens it again before it starts, so none of it is lost.
constexpr auto kDeviceSleepAfter = std::chrono::seconds(2);

class SdlAudioOutput final : public AudioOutput {
public:
    explicit SdlAudioOutput(const MixerLibrary* (*mixer)()) : m_findMixer(mixer) {}
    ~SdlAudioOutput() override { Close(); }

    bool Open(DWORD frequency) override;
    void Close() override;
    bool IsOpen() const override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_bOpen;
    }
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

    bool HasVirtualClock() const override { return false; }
    uint64_t NowMicros() const override;

private:
    struct Sound {
        Mix_Chunk* chunk;
        int channel;
    };

    //---- The mixer, started with the first sound or MIDI message (m_lock held) ----
    // Loads the libraries, starts SDL's audio and the sleeper; false when it cannot.
    bool StartMixer();
    // Frees every sound, closes the device and the synthesiser; the sleeper has stopped.
    void StopMixer();

    //---- The device, closed while nothing sounds (m_lock held) ----
    bool OpenDevice();
    void CloseDevice();
    // Opens the device if it sleeps or was never opened; false when it cannot be opened.
    bool WakeDevice();
    bool NothingSounds();
    // The sleeper: closes the device once nothing has sounded for kDeviceSleepAfter.
    void StartSleeper();
    void StopSleeper();
    void RunSleeper();
    // From any thread, the mixer's included: a sound or the synthesiser's tail ended.
    void NoteQuiet();
    static void SDLCALL ChannelFinished(int channel);

    // The synthesiser, made on the first MIDI message: a game with its music off never pays
    // for it, nor for its sound font. Null when the output is closed or it cannot be made.
    fluid_synth_t* Synth();
    fluid_synth_t* SynthLocked();
    bool OpenSynth(int frequency);
    void CloseSynth();
    int TakeChannel();
    const Sound* FindSound(DWORD id) const;
    static void SDLCALL RenderSynth(void* self, Uint8* stream, int len);

    // Gives the libraries when the mixer starts; null when they cannot be loaded.
    const MixerLibrary* (*const m_findMixer)();
    // Set once, before any synthesiser or sound exists; the MIDI senders and the mixer's thread
    // read it without m_lock through them.
    const MixerLibrary* m_pMix = nullptr;

    // BASS (the UI thread) and the wave player (any thread) share the device.
    mutable std::mutex m_lock;
    bool m_bOpen = false;
    // Started at the first sound or MIDI message since Open, stopped by Close.
    bool m_bMixerStarted = false;
    // The SDL device runs: open from the first sound until nothing sounds a while, then again
    // at the next sound. While it sleeps no channel plays and the mixer's channel calls are not
    // made.
    bool m_bDeviceOpen = false;
    // A device that would not open has been said since Open.
    bool m_bNoDeviceSaid = false;
    DWORD m_dwLastId = 0;
    std::map<DWORD, Sound> m_sounds;
    std::vector<int> m_freeChannels;
    int m_nChannels = 0;
    fluid_settings_t* m_pSettings = nullptr;
    // Written under m_lock; the MIDI senders and the mixer's thread read it without.
    std::atomic<fluid_synth_t*> m_pSynth = nullptr;
    // Made (or failed to be made) since Open: a failure is not retried per message.
    bool m_bSynthTried = false;
    // Loads the sound font beside the opener; joined before the synthesiser goes.
    std::thread m_fontLoader;
    float m_fBaseGain = 0.0f;
    // The master volume, which the synthesiser takes when it is made.
    float m_fVolume = 1.0f;
    // Frames the synthesiser still renders with no voice sounding; the mixer's thread alone.
    int m_nTailFrames = 0;
    // The tail still rings: written by the mixer's thread, read by the sleeper.
    std::atomic<bool> m_bTailRings = false;
    int m_nFrequency = 0;

    // The sleeper's own lock, never held while m_lock is taken.
    std::mutex m_sleepLock;
    std::condition_variable m_sleepWake;
    bool m_bQuietNoted = false;
    bool m_bSleeperStop = false;
    std::thread m_sleeper;
};

// The mixer's channel-finished callback has no user word: the one output whose device is open.
std::atomic<SdlAudioOutput*> g_deviceOwner = nullptr;

bool SdlAudioOutput::Open(DWORD frequency)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_bOpen)
        return false;
    // The libraries, SDL's audio and the device wait for the first sound or MIDI message: a
    // game's start never pays for them, nor does a game with its sounds and music off.
    m_nChannels = 0;
    m_nFrequency = static_cast<int>(frequency);
    m_fVolume = 1.0f;
    m_bNoDeviceSaid = false;
    m_bOpen = true;
    return true;
}

bool SdlAudioOutput::StartMixer()
{
    if (m_bMixerStarted)
        return true;
    if (!m_bOpen)
        return false;
    if (!m_pMix)
        m_pMix = m_findMixer();
    if (!m_pMix)
        return false;
    {
        std::lock_guard start(LibraryStartLock());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
    }
    m_pMix->Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    m_bMixerStarted = true;
    StartSleeper();
    return true;
}

void SdlAudioOutput::StopMixer()
{
    if (!m_bMixerStarted)
        return;
    // Freeing a chunk stops the channels that play it.
    for (auto& [id, sound] : m_sounds)
        m_pMix->Mix_FreeChunk(sound.chunk);
    m_sounds.clear();
    m_freeChannels.clear();
    CloseDevice();
    m_pMix->Mix_Quit();
    {
        std::lock_guard stop(LibraryStartLock());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    CloseSynth();
    m_bMixerStarted = false;
}

bool SdlAudioOutput::OpenDevice()
{
    // No format changes allowed: the synthesiser writes 16-bit stereo straight into the mix.
    if (m_pMix->Mix_OpenAudioDevice(m_nFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0)
        return false;
    // A fresh device has the mixer's default channels: the sounds' channels again.
    m_pMix->Mix_AllocateChannels(m_nChannels);
    m_pMix->Mix_MasterVolume(static_cast<int>(std::lround(m_fVolume * MIX_MAX_VOLUME)));
    g_deviceOwner = this;
    m_pMix->Mix_ChannelFinished(&SdlAudioOutput::ChannelFinished);
    if (m_pSynth.load())
        m_pMix->Mix_HookMusic(&SdlAudioOutput::RenderSynth, this);
    m_bDeviceOpen = true;
    return true;
}

void SdlAudioOutput::CloseDevice()
{
    if (!m_bDeviceOpen)
        return;
    m_pMix->Mix_ChannelFinished(nullptr);
    m_pMix->Mix_HookMusic(nullptr, nullptr);
    m_pMix->Mix_HaltChannel(-1);
    m_pMix->Mix_CloseAudio();
    g_deviceOwner = nullptr;
    m_bTailRings = false;
    m_bDeviceOpen = false;
}

bool SdlAudioOutput::WakeDevice()
{
    if (m_bDeviceOpen || (StartMixer() && OpenDevice()))
        return true;
    // Once per open; missing libraries have been said where they are loaded.
    if (m_pMix && !m_bNoDeviceSaid) {
        m_bNoDeviceSaid = true;
        std::fprintf(stderr, "audio: no audio device could be opened (%s); no sound is played\n", SDL_GetError());
    }
    return false;
}

bool SdlAudioOutput::NothingSounds()
{
    if (!m_bDeviceOpen)
        return true;
    // A voice started under m_lock counts before the mixer has rendered it.
    fluid_synth_t* synth = m_pSynth.load();
    if (synth && (m_bTailRings || m_pMix->fluid_synth_get_active_voice_count(synth) > 0))
        return false;
    return m_pMix->Mix_Playing(-1) == 0;
}

void SdlAudioOutput::StartSleeper()
{
    {
        std::lock_guard<std::mutex> sleep(m_sleepLock);
        m_bSleeperStop = false;
        // Nothing sounds yet: a game with its sounds off never keeps the device awake.
        m_bQuietNoted = true;
    }
    m_sleeper = std::thread([this] { RunSleeper(); });
}

void SdlAudioOutput::StopSleeper()
{
    {
        std::lock_guard<std::mutex> sleep(m_sleepLock);
        m_bSleeperStop = true;
    }
    m_sleepWake.notify_all();
    if (m_sleeper.joinable())
        m_sleeper.join();
}

void SdlAudioOutput::RunSleeper()
{
    const ThreadRoleScope role(ThreadRole::AudioSleeper);
    std::unique_lock<std::mutex> sleep(m_sleepLock);
    for (;;) {
        m_sleepWake.wait(sleep, [this] { return m_bSleeperStop || m_bQuietNoted; });
        // Every quiet noted meanwhile starts the wait again: the last sound's final samples
        // are still in the device's buffer when its channel ends.
        while (!m_bSleeperStop && m_bQuietNoted) {
            m_bQuietNoted = false;
            m_sleepWake.wait_for(sleep, kDeviceSleepAfter, [this] { return m_bSleeperStop || m_bQuietNoted; });
        }
        if (m_bSleeperStop)
            return;
        sleep.unlock();
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (NothingSounds())
                CloseDevice();
        }
        sleep.lock();
    }
}

void SdlAudioOutput::NoteQuiet()
{
    {
        std::lock_guard<std::mutex> sleep(m_sleepLock);
        m_bQuietNoted = true;
    }
    m_sleepWake.notify_all();
}

void SDLCALL SdlAudioOutput::ChannelFinished(int)
{
    if (SdlAudioOutput* out = g_deviceOwner.load())
        out->NoteQuiet();
}

fluid_synth_t* SdlAudioOutput::Synth()
{
    if (fluid_synth_t* synth = m_pSynth.load())
        return synth;
    std::lock_guard<std::mutex> guard(m_lock);
    return SynthLocked();
}

fluid_synth_t* SdlAudioOutput::SynthLocked()
{
    if (m_bOpen && !m_bSynthTried) {
        m_bSynthTried = true;
        if (StartMixer() && OpenSynth(m_nFrequency))
            m_pMix->Mix_HookMusic(&SdlAudioOutput::RenderSynth, this);
    }
    return m_pSynth.load();
}

void SdlAudioOutput::Close()
{
    // The sleeper takes m_lock: it goes first.
    StopSleeper();
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_bOpen)
        return;
    StopMixer();
    m_bSynthTried = false;
    m_bOpen = false;
}

bool SdlAudioOutput::OpenSynth(int frequency)
{
    m_pSettings = m_pMix->new_fluid_settings();
    if (!m_pSettings)
        return false;
    // No audio driver of FluidSynth's own: it renders into the mixer's buffer.
    m_pMix->fluid_settings_setnum(m_pSettings, "synth.sample-rate", frequency);
    m_pMix->fluid_settings_setint(m_pSettings, "synth.dynamic-sample-loading", 1);
    m_nTailFrames = 0;
    fluid_synth_t* synth = m_pMix->new_fluid_synth(m_pSettings);
    if (!synth) {
        CloseSynth();
        return false;
    }
    m_fBaseGain = m_pMix->fluid_synth_get_gain(synth);
    m_pMix->fluid_synth_set_gain(synth, m_fBaseGain * m_fVolume);
    // Reading the font's presets takes longer than a MIDI message may wait: the sender goes on
    // meanwhile. The synthesiser's own lock orders the load against the mix and the MIDI
    // messages; a program chosen before it ends is applied to the font when it loads.
    m_fontLoader = std::thread([mix = m_pMix, synth] {
        if (const char* font = FindGeneralMidiSoundFont();
            !font || mix->fluid_synth_sfload(synth, font, 1) == FLUID_FAILED)
            std::fprintf(stderr, "audio: no General MIDI sound font loaded; MIDI music is silent\n");
    });
    m_pSynth = synth;
    return true;
}

void SdlAudioOutput::CloseSynth()
{
    if (m_fontLoader.joinable())
        m_fontLoader.join();
    if (fluid_synth_t* synth = m_pSynth.exchange(nullptr))
        m_pMix->delete_fluid_synth(synth);
    if (m_pSettings)
        m_pMix->delete_fluid_settings(m_pSettings);
    m_pSettings = nullptr;
}

void SDLCALL SdlAudioOutput::RenderSynth(void* self, Uint8* stream, int len)
{
    auto* out = static_cast<SdlAudioOutput*>(self);
    fluid_synth_t* synth = out->m_pSynth.load();
    const int frames = len / static_cast<int>(2 * sizeof(int16_t));
    // With no voice and the tail rung out the synthesiser would render silence: the mixer has
    // already cleared the buffer, so the music off or paused costs nothing.
    if (out->m_pMix->fluid_synth_get_active_voice_count(synth) > 0) {
        out->m_nTailFrames = kTailSeconds * out->m_nFrequency;
        out->m_bTailRings = true;
    } else if (out->m_nTailFrames <= 0) {
        return;
    }
    out->m_nTailFrames -= frames;
    out->m_pMix->fluid_synth_write_s16(synth, frames, stream, 0, 2, stream, 1, 2);
    if (out->m_nTailFrames <= 0) {
        out->m_bTailRings = false;
        out->NoteQuiet();
    }
}

void SdlAudioOutput::SetVolume(float volume)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_bOpen)
        return;
    // The mixer keeps its master volume while the device sleeps; a device opened later takes it.
    if (m_bMixerStarted)
        m_pMix->Mix_MasterVolume(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    m_fVolume = volume;
    if (fluid_synth_t* synth = m_pSynth.load())
        m_pMix->fluid_synth_set_gain(synth, m_fBaseGain * volume);
}

int SdlAudioOutput::TakeChannel()
{
    if (!m_freeChannels.empty()) {
        const int channel = m_freeChannels.back();
        m_freeChannels.pop_back();
        return channel;
    }
    m_nChannels = m_pMix->Mix_AllocateChannels(m_nChannels + 1);
    return m_nChannels - 1;
}

DWORD SdlAudioOutput::CreateSound(const void* data, size_t size)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The mixer decodes only for an open device.
    if (!m_bOpen || !data || size == 0 || size > static_cast<size_t>(INT32_MAX) || !WakeDevice())
        return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return 0;
    Mix_Chunk* chunk = m_pMix->Mix_LoadWAV_RW(rw, 1);
    if (!chunk)
        return 0;
    const DWORD id = ++m_dwLastId;
    m_sounds[id] = Sound{chunk, TakeChannel()};
    return id;
}

const SdlAudioOutput::Sound* SdlAudioOutput::FindSound(DWORD id) const
{
    auto it = m_sounds.find(id);
    return it == m_sounds.end() ? nullptr : &it->second;
}

bool SdlAudioOutput::FreeSound(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_sounds.find(id);
    if (it == m_sounds.end())
        return false;
    if (m_bDeviceOpen)
        m_pMix->Mix_HaltChannel(it->second.channel);
    m_pMix->Mix_FreeChunk(it->second.chunk);
    m_freeChannels.push_back(it->second.channel);
    m_sounds.erase(it);
    return true;
}

bool SdlAudioOutput::PlaySound(DWORD id, bool fromStart, bool loop)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Sound* sound = FindSound(id);
    if (!sound || !WakeDevice())
        return false;
    if (!fromStart && m_pMix->Mix_Playing(sound->channel)) {
        if (m_pMix->Mix_Paused(sound->channel))
            m_pMix->Mix_Resume(sound->channel);
        return true;
    }
    return m_pMix->Mix_PlayChannel(sound->channel, sound->chunk, loop ? -1 : 0) >= 0;
}

bool SdlAudioOutput::PauseSound(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Sound* sound = FindSound(id);
    if (!sound)
        return false;
    if (!m_bDeviceOpen)
        return true; // nothing plays
    // SDL_mixer stamps a pause with SDL_GetTicks() and reads a stamp of 0 as "not paused": a
    // pause in the first millisecond of SDL's clock would be lost.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    m_pMix->Mix_Pause(sound->channel);
    return true;
}

bool SdlAudioOutput::StopSound(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Sound* sound = FindSound(id);
    if (!sound)
        return false;
    if (m_bDeviceOpen)
        m_pMix->Mix_HaltChannel(sound->channel);
    return true;
}

AudioSoundState SdlAudioOutput::GetSoundState(DWORD id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Sound* sound = FindSound(id);
    if (!sound || !m_bDeviceOpen || !m_pMix->Mix_Playing(sound->channel))
        return AudioSoundState::Stopped;
    return m_pMix->Mix_Paused(sound->channel) ? AudioSoundState::Paused : AudioSoundState::Playing;
}

void SdlAudioOutput::WaitSoundEnd(DWORD id)
{
    while (GetSoundState(id) == AudioSoundState::Playing)
        SDL_Delay(5);
}

void SdlAudioOutput::MidiShortMessage(DWORD message)
{
    const int channel = message & 0x0F;
    const int data1 = (message >> 8) & 0x7F;
    const int data2 = (message >> 16) & 0x7F;
    if ((message & 0xF0) == 0x90 && data2 > 0) {
        // A note sounds: the device wakes first, and the note starts under the lock the
        // sleeper checks under, so the device cannot close between the two.
        std::lock_guard<std::mutex> guard(m_lock);
        if (fluid_synth_t* synth = SynthLocked(); synth && WakeDevice())
            m_pMix->fluid_synth_noteon(synth, channel, data1, data2);
        return;
    }
    fluid_synth_t* synth = Synth();
    if (!synth)
        return;
    switch (message & 0xF0) {
    case 0x80:
        m_pMix->fluid_synth_noteoff(synth, channel, data1);
        break;
    case 0x90:
        m_pMix->fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xA0:
        m_pMix->fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case 0xB0:
        m_pMix->fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        m_pMix->fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xD0:
        m_pMix->fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case 0xE0:
        m_pMix->fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
        break;
    default:
        break;
    }
}

void SdlAudioOutput::MidiReset()
{
    // A synthesiser not yet made has nothing sounding and every controller at its default.
    fluid_synth_t* synth = m_pSynth.load();
    if (!synth)
        return;
    m_pMix->fluid_synth_all_notes_off(synth, -1);
    for (int channel = 0; channel < kMidiChannels; ++channel)
        m_pMix->fluid_synth_cc(synth, channel, kControllerResetAll, 0);
}

uint64_t SdlAudioOutput::NowMicros() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

} // namespace

std::unique_ptr<AudioOutput> MakeSdlAudioOutput() { return MakeSdlAudioOutput(&Mixer); }

std::unique_ptr<AudioOutput> MakeSdlAudioOutput(const MixerLibrary* (*mixer)())
{
    return std::make_unique<SdlAudioOutput>(mixer);
}

const char* FindGeneralMidiSoundFont()
{
    static const char* const kFonts[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    };
    for (const char* font : kFonts)
        if (access(font, R_OK) == 0)
            return font;
    return nullptr;
}
