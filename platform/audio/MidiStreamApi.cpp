// The MIDI stream functions over MidiStreamDevice: handle checks and the registry of open
// streams.

#include <map>
#include <memory>
#include <mutex>

#include "platform/audio/MidiStreamDevice.h"
#include "platform/audio/Mmsystem.h"

namespace {

constexpr DWORD kMidiFrequency = 44100;

std::mutex g_streamsLock;
// Callers hold g_streamsLock for as long as they use the map.
std::map<HMIDIOUT, std::shared_ptr<MidiStreamDevice>>& Streams()
{
    // Allocated once and never destroyed, so that streams still open at exit are not closed and
    // joined during static destruction.
    static auto* streams = new std::map<HMIDIOUT, std::shared_ptr<MidiStreamDevice>>();
    return *streams;
}

// Hands out a shared owner: the device outlives the call even if another thread closes the stream
// meanwhile. The handle is only compared as a key, so an unknown one gives null without being
// dereferenced.
std::shared_ptr<MidiStreamDevice> FindStream(HMIDIOUT handle)
{
    std::lock_guard<std::mutex> guard(g_streamsLock);
    auto it = Streams().find(handle);
    return it == Streams().end() ? nullptr : it->second;
}

// Both handle types carry the same pointer value, which is why the midiOut functions accept a
// stream's handle after a cast.
std::shared_ptr<MidiStreamDevice> FindStream(HMIDISTRM handle)
{
    return FindStream(reinterpret_cast<HMIDIOUT>(handle));
}

bool IsHeaderValid(const MIDIHDR* header, UINT size)
{
    return header && size >= sizeof(MIDIHDR) && header->lpData && header->dwBufferLength > 0;
}

// A snapshot, so that callers wait on the streams without holding g_streamsLock. A stream's
// callback needs that lock to look up its handle, and waiting for the stream with the lock held
// would deadlock.
std::vector<std::shared_ptr<MidiStreamDevice>> OpenStreams()
{
    std::vector<std::shared_ptr<MidiStreamDevice>> open;
    std::lock_guard<std::mutex> guard(g_streamsLock);
    for (auto& [handle, stream] : Streams())
        open.push_back(stream);
    return open;
}

} // namespace

void SettleMidiStreams()
{
    for (auto& stream : OpenStreams())
        stream->Settle();
}

bool NextMidiDeadline(uint64_t& outputMicros)
{
    bool any = false;
    for (auto& stream : OpenStreams()) {
        uint64_t deadline = 0;
        // The first deadline found is taken whatever outputMicros held, later ones only if
        // earlier: 500 and then 300 gives 300. With no deadline at all the caller's value stays
        // untouched.
        if (stream->NextDeadline(deadline) && (!any || deadline < outputMicros)) {
            outputMicros = deadline;
            any = true;
        }
    }
    return any;
}

MMRESULT midiStreamOpen(LPHMIDISTRM phms, LPUINT puDeviceID, DWORD cMidi, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                        DWORD fdwOpen)
{
    if (!phms || cMidi != 1)
        return MMSYSERR_INVALPARAM;
    if (puDeviceID && *puDeviceID != MIDI_MAPPER && *puDeviceID != 0)
        return MMSYSERR_BADDEVICEID;
    if (fdwOpen != CALLBACK_FUNCTION && fdwOpen != CALLBACK_NULL)
        return MMSYSERR_INVALFLAG;
    // Comes after the argument checks, so their early returns have no user count to give back;
    // midiStreamClose releases this one.
    if (!AcquireAudioOutput(kMidiFrequency))
        return MMSYSERR_NODRIVER;
    AudioOutput& output = CurrentAudioOutput();
    MIDICALLBACK callback = fdwOpen == CALLBACK_FUNCTION ? reinterpret_cast<MIDICALLBACK>(dwCallback) : nullptr;
    auto stream = std::make_shared<MidiStreamDevice>(output, callback, dwInstance);
    {
        // Registered, and the handle stored, before Start: Start runs the MOM_OPEN callback on
        // this thread, and that callback may already use the handle.
        std::lock_guard<std::mutex> guard(g_streamsLock);
        Streams()[stream->Handle()] = stream;
    }
    *phms = reinterpret_cast<HMIDISTRM>(stream->Handle());
    stream->Start();
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamClose(HMIDISTRM hms)
{
    std::shared_ptr<MidiStreamDevice> stream = FindStream(hms);
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    // Fails on the stream's own thread, that is from its callback, and the stream then stays
    // registered. g_streamsLock is not held here because Close waits for callbacks that may look
    // up a handle.
    if (!stream->Close())
        return MMSYSERR_ERROR;
    {
        std::lock_guard<std::mutex> guard(g_streamsLock);
        Streams().erase(stream->Handle());
    }
    // Installing another output reset the user count, so a stream from an older generation has no
    // share left; releasing it would take away a user of the new output.
    if (stream->Generation() == AudioOutputGeneration())
        ReleaseAudioOutput();
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamProperty(HMIDISTRM hms, LPBYTE lppropdata, DWORD dwProperty)
{
    std::shared_ptr<MidiStreamDevice> stream = FindStream(hms);
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    // Both bits must be there and no others: reading the division back is refused, and so is every
    // other property.
    if (dwProperty != (MIDIPROP_SET | MIDIPROP_TIMEDIV))
        return MMSYSERR_NOTSUPPORTED;
    const auto* division = reinterpret_cast<const MIDIPROPTIMEDIV*>(lppropdata);
    if (!division || division->cbStruct < sizeof(MIDIPROPTIMEDIV))
        return MMSYSERR_INVALPARAM;
    return stream->SetTimeDivision(division->dwTimeDiv);
}

MMRESULT midiStreamOut(HMIDISTRM hms, LPMIDIHDR pmh, UINT cbmh)
{
    std::shared_ptr<MidiStreamDevice> stream = FindStream(hms);
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    if (!IsHeaderValid(pmh, cbmh))
        return MMSYSERR_INVALPARAM;
    if (!(pmh->dwFlags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    // Queued twice, one header would be played and reported done twice.
    if (pmh->dwFlags & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    return stream->Queue(pmh);
}

MMRESULT midiStreamRestart(HMIDISTRM hms)
{
    std::shared_ptr<MidiStreamDevice> stream = FindStream(hms);
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    stream->Restart();
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamPause(HMIDISTRM hms)
{
    std::shared_ptr<MidiStreamDevice> stream = FindStream(hms);
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    stream->Pause();
    return MMSYSERR_NOERROR;
}

MMRESULT midiStreamStop(HMIDISTRM hms)
{
    std::shared_ptr<MidiStreamDevice> stream = FindStream(hms);
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    stream->Stop();
    return MMSYSERR_NOERROR;
}

// On a stream, as on Windows: the queued buffers come back and every note stops.
MMRESULT midiOutReset(HMIDIOUT hmo)
{
    std::shared_ptr<MidiStreamDevice> stream = FindStream(hmo);
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    stream->Stop();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh)
{
    if (!FindStream(hmo))
        return MMSYSERR_INVALHANDLE;
    if (!IsHeaderValid(pmh, cbmh))
        return MMSYSERR_INVALPARAM;
    pmh->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT hmo, LPMIDIHDR pmh, UINT cbmh)
{
    if (!FindStream(hmo))
        return MMSYSERR_INVALHANDLE;
    if (!IsHeaderValid(pmh, cbmh))
        return MMSYSERR_INVALPARAM;
    // The stream's thread still reads a queued header. It clears MHDR_INQUEUE before MOM_DONE is
    // delivered, so a callback may unprepare the very header it is told about.
    if (pmh->dwFlags & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    pmh->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}
