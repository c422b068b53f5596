#pragma once
// In place of bass.dll: the calls the music module makes, and only those.
//
// A stream is created from a memory image (WAV, OGG or MP3), decoded at once into a sound
// of its own that plays on a channel of its own; the caller's memory is not read afterwards.
// Handles are never reused. Failures return FALSE, 0 or -1 as BASS does.

#include "platform/win/Types.h"

typedef uint64_t QWORD;
typedef DWORD HSTREAM;

// BASS_ChannelIsActive results.
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// Opens the audio output (device -1: the default one). FALSE when the output cannot be opened,
// or when it is open already; the music module then does not load. The SDL output opens its
// device with the first sound: without a device or its libraries each sound then fails.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const void* clsid);
BOOL BASS_Start();
BOOL BASS_Stop();
// Closes the output and frees every stream.
BOOL BASS_Free();
// Master volume, 0.0 to 1.0, of every channel and of the MIDI synthesiser.
BOOL BASS_SetVolume(float volume);
// The master volume, or -1 when the output is not open.
float BASS_GetVolume();

// Only memory images (mem TRUE): length bytes at file + offset. 0 when the data does not
// decode or the output is not open.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
BOOL BASS_StreamFree(HSTREAM handle);

// restart TRUE plays from the start; otherwise a paused stream resumes, a playing one goes
// on and a stopped or finished one starts again.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
// BASS_ACTIVE_PLAYING or BASS_ACTIVE_PAUSED while the stream plays or is paused,
// otherwise BASS_ACTIVE_STOPPED (also for an unknown handle).
DWORD BASS_ChannelIsActive(DWORD handle);
