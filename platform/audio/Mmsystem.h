#pragma once
// In place of the multimedia system's MIDI stream functions and sndPlaySoundA.
//
// A stream plays the buffers queued with midiStreamOut in order, on a thread of its own,
// at the stream's time division and tempo (500,000 us per quarter note until a tempo event),
// into the General MIDI synthesiser of the audio output, which it keeps open (without an
// audio device midiStreamOpen fails with MMSYSERR_NODRIVER). The stream's callback reports
// MOM_OPEN on the opening thread before midiStreamOpen returns (an owner may be gone as soon
// as it has its handle back); MOM_DONE, MOM_POSITIONCB and MOM_CLOSE always run on the
// stream's thread, never while the stream holds its own lock, so a callback may queue the
// next buffer. SMPTE time divisions are refused (MMSYSERR_NOTSUPPORTED).

#include "platform/win/Types.h"

typedef UINT MMRESULT;

DECLARE_HANDLE(HMIDISTRM);
DECLARE_HANDLE(HMIDIOUT);
typedef HMIDISTRM* LPHMIDISTRM;
typedef UINT* LPUINT;

// Results.
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;

constexpr UINT MIDI_MAPPER = 0xFFFFFFFFu;

// Open flags and callback messages.
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;
constexpr UINT MOM_OPEN = 0x3C7;
constexpr UINT MOM_CLOSE = 0x3C8;
constexpr UINT MOM_DONE = 0x3C9;
constexpr UINT MOM_POSITIONCB = 0x3CA;

// The callback: dwParam1 is the MIDIHDR for MOM_DONE and MOM_POSITIONCB (its dwOffset
// then addresses the event that asked for the callback).
typedef void(CALLBACK* MIDICALLBACK)(HMIDIOUT hmo, UINT wMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                                     DWORD_PTR dwParam2);

struct MIDIHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    MIDIHDR* lpNext;
    DWORD_PTR reserved;
    DWORD dwOffset;
    DWORD_PTR dwReserved[8];
};
typedef MIDIHDR* LPMIDIHDR;

constexpr DWORD MHDR_DONE = 0x1;
constexpr DWORD MHDR_PREPARED = 0x2;
constexpr DWORD MHDR_INQUEUE = 0x4;
constexpr DWORD MHDR_ISSTRM = 0x8;

// A stream event as it lies in a buffer: 12 bytes, followed by its parameters only when
// MEVT_F_LONG is set (their length in the low 24 bits, padded to whole DWORDs).
struct MIDIEVENT {
    DWORD dwDeltaTime;
    DWORD dwStreamID;
    DWORD dwEvent;
    DWORD dwParms[1];
};
constexpr DWORD MIDIEVENT_SHORT_SIZE = 12;

constexpr DWORD MEVT_F_SHORT = 0x00000000;
constexpr DWORD MEVT_F_LONG = 0x80000000;
constexpr DWORD MEVT_F_CALLBACK = 0x40000000;
constexpr BYTE MEVT_SHORTMSG = 0x00;
constexpr BYTE MEVT_TEMPO = 0x01;
constexpr BYTE MEVT_NOP = 0x02;
constexpr BYTE MEVT_LONGMSG = 0x80;
constexpr BYTE MEVT_COMMENT = 0x82;
constexpr BYTE MEVT_VERSION = 0x84;
// The event type with the callback flag masked off.
constexpr BYTE MEVT_EVENTTYPE(DWORD e) { return static_cast<BYTE>(((e & ~MEVT_F_CALLBACK) >> 24) & 0xFF); }
constexpr DWORD MEVT_EVENTPARM(DWORD e) { return e & 0x00FFFFFF; }

// Stream properties.
constexpr DWORD MIDIPROP_SET = 0x80000000;
constexpr DWORD MIDIPROP_GET = 0x40000000;
constexpr DWORD MIDIPROP_TIMEDIV = 0x00000001;
constexpr DWORD MIDIPROP_TEMPO = 0x00000002;

struct MIDIPROPTIMEDIV {
    DWORD cbStruct;
    DWORD dwTimeDiv; // ticks per quarter note; bit 15 set is SMPTE (not supported)
};
struct MIDIPROPTEMPO {
    DWORD cbStruct;
    DWORD dwTempo; // microseconds per quarter note
};

MMRESULT midiStreamOpen(LPHMIDISTRM phms, LPUINT puDeviceID, DWORD cMidi, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                        DWORD fdwOpen);
// Returns every queued buffer (MOM_DONE) first, then MOM_CLOSE, then ends the stream's thread.
// Not to be called from the stream's own callback.
MMRESULT midiStreamClose(HMIDISTRM hms);
MMRESULT midiStreamProperty(HMIDISTRM hms, LPBYTE lppropdata, DWORD dwProperty);
MMRESULT midiStreamOut(HMIDISTRM hms, LPMIDIHDR pmh, UINT cbmh);
// A new stream is paused: playing starts with midiStreamRestart.
MMRESULT midiStreamRestart(HMIDISTRM hms);
MMRESULT midiStreamPause(HMIDISTRM hms);
// Stops and returns every queued buffer; called from another thread it comes back once
// their MOM_DONE callbacks have run.
MMRESULT midiStreamStop(HMIDISTRM hms);
MMRESULT midiOutReset(HMIDIOUT hmo);
MMRESULT midiOutPrepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh);
MMRESULT midiOutUnprepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh);

// sndPlaySoundA: one wave at a time, on the same output as the music. Only SND_MEMORY
// images are played (a name without it fails); a null sound stops the current one.
constexpr UINT SND_SYNC = 0x0000;
constexpr UINT SND_ASYNC = 0x0001;
constexpr UINT SND_NODEFAULT = 0x0002;
constexpr UINT SND_MEMORY = 0x0004;
constexpr UINT SND_LOOP = 0x0008;
constexpr UINT SND_NOSTOP = 0x0010;

BOOL sndPlaySoundA(LPCSTR pszSound, UINT fuSound);
#define sndPlaySound sndPlaySoundA
