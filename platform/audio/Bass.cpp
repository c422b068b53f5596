/*
 * Maps the BASS calls onto the current audio output; a stream handle is the output's own sound id.
 * The functions share one state record, fetched through State(), with the volume and the live
 * handles. Until BASS_Init succeeds, and again after BASS_Free, every handle counts as unknown.
 */
#include "platform/audio/Bass.h"

#include <set>

#include "platform/audio/AudioOutput.h"

namespace {

struct BassState {
    bool initialised = false;
    DWORD generation = 0;
    float volume = 1.0f;
    std::set<HSTREAM> streams;
    std::set<HSTREAM> stoppedByOutput; // paused by BASS_Stop, resumed by BASS_Start
};

BassState& State()
{
    static BassState state;
    // The old record is dropped without freeing or releasing anything: InstallAudioOutput has
    // already closed the old output and zeroed the user count, so a release here would count
    // against the new output.
    if (state.initialised && state.generation != AudioOutputGeneration())
        state = BassState{}; // a test replaced the output under us
    return state;
}

bool IsStream(DWORD handle) { return State().initialised && State().streams.count(handle) != 0; }

} // namespace

BOOL BASS_Init(int device, DWORD freq, DWORD, HWND, const void*)
{
    BassState& state = State();
    // The acquire stands last so that a refused call takes no user count.
    if (state.initialised || device < -1 || freq == 0 || !AcquireAudioOutput(freq))
        return FALSE;
    state.initialised = true;
    state.generation = AudioOutputGeneration();
    state.volume = 1.0f;
    CurrentAudioOutput().SetVolume(state.volume);
    return TRUE;
}

BOOL BASS_Start()
{
    BassState& state = State();
    if (!state.initialised)
        return FALSE;
    // Not from the start, so each stream goes on where BASS_Stop paused it.
    for (HSTREAM handle : state.stoppedByOutput)
        CurrentAudioOutput().PlaySound(handle, false, false);
    state.stoppedByOutput.clear();
    return TRUE;
}

BOOL BASS_Stop()
{
    BassState& state = State();
    if (!state.initialised)
        return FALSE;
    AudioOutput& output = CurrentAudioOutput();
    // Only playing streams are noted, so one the caller had paused stays paused after BASS_Start.
    // The set is added to, not rebuilt: a second BASS_Stop keeps what the first one noted.
    for (HSTREAM handle : state.streams)
        if (output.GetSoundState(handle) == AudioSoundState::Playing) {
            output.PauseSound(handle);
            state.stoppedByOutput.insert(handle);
        }
    return TRUE;
}

BOOL BASS_Free()
{
    BassState& state = State();
    if (!state.initialised)
        return FALSE;
    // Freed one by one, since the release below closes nothing while another user holds the
    // output.
    for (HSTREAM handle : state.streams)
        CurrentAudioOutput().FreeSound(handle);
    state = BassState{};
    ReleaseAudioOutput();
    return TRUE;
}

BOOL BASS_SetVolume(float volume)
{
    BassState& state = State();
    // The negated range test also refuses NaN, which fails both comparisons.
    if (!state.initialised || !(volume >= 0.0f && volume <= 1.0f))
        return FALSE;
    state.volume = volume;
    CurrentAudioOutput().SetVolume(volume);
    return TRUE;
}

float BASS_GetVolume()
{
    const BassState& state = State();
    return state.initialised ? state.volume : -1.0f;
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD)
{
    BassState& state = State();
    // Comparing with SIZE_MAX - offset avoids the sum offset + length, which could wrap round and
    // pass.
    if (!state.initialised || !mem || !file || length == 0 || length > SIZE_MAX - offset)
        return 0;
    const HSTREAM handle =
        CurrentAudioOutput().CreateSound(static_cast<const uint8_t*>(file) + offset, static_cast<size_t>(length));
    if (handle != 0)
        state.streams.insert(handle);
    return handle;
}

BOOL BASS_StreamFree(HSTREAM handle)
{
    if (!IsStream(handle))
        return FALSE;
    CurrentAudioOutput().FreeSound(handle);
    State().streams.erase(handle);
    State().stoppedByOutput.erase(handle);
    return TRUE;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    if (!IsStream(handle))
        return FALSE;
    // Otherwise a later BASS_Start would play the stream again even if it had finished by then, as
    // PlaySound starts a stopped sound anew.
    State().stoppedByOutput.erase(handle);
    return CurrentAudioOutput().PlaySound(handle, restart != FALSE, false) ? TRUE : FALSE;
}

BOOL BASS_ChannelPause(DWORD handle)
{
    if (!IsStream(handle) || CurrentAudioOutput().GetSoundState(handle) != AudioSoundState::Playing)
        return FALSE;
    return CurrentAudioOutput().PauseSound(handle) ? TRUE : FALSE;
}

BOOL BASS_ChannelStop(DWORD handle)
{
    if (!IsStream(handle))
        return FALSE;
    State().stoppedByOutput.erase(handle);
    return CurrentAudioOutput().StopSound(handle) ? TRUE : FALSE;
}

DWORD BASS_ChannelIsActive(DWORD handle)
{
    if (!IsStream(handle))
        return BASS_ACTIVE_STOPPED;
    switch (CurrentAudioOutput().GetSoundState(handle)) {
    case AudioSoundState::Playing:
        return BASS_ACTIVE_PLAYING;
    case AudioSoundState::Paused:
        return BASS_ACTIVE_PAUSED;
    case AudioSoundState::Stopped:
        break;
    }
    return BASS_ACTIVE_STOPPED;
}
