#include "engine/modules/music/MidiStreamPlayer.h"

#include "engine/util/EngineLog.h"
#include "platform/win/Sync.h"
#include "platform/win/Window.h"

#include <cstring>

namespace {

constexpr DWORD kStopWaitMs = 2000;
constexpr DWORD kSmpteDivision = 0x8000;
constexpr DWORD kSliceMicros = 60000; // about 60 ms of music per buffer
constexpr BYTE kControllerVolume = 7;
constexpr int kBufferCount = 2;

bool IsVolumeChange(BYTE status, BYTE controller) { return (status & 0xF0) == 0xB0 && controller == kControllerVolume; }

} // namespace

MidiStreamPlayer::MidiStreamPlayer()
{
    m_hBufferEvent = CreateEventA(nullptr, FALSE, FALSE, "Wait For Buffer Return");
    for (auto& volume : m_nChannelVolume)
        volume = 100;
    for (StreamBuffer& buffer : m_buffers) {
        std::memset(&buffer.header, 0, sizeof buffer.header);
        buffer.dwCapacity = MIDI_STREAM_BUFFER_SIZE;
        buffer.dwUsed = 0;
        buffer.dwSliceStart = 0;
        buffer.bSlicePassed = FALSE;
    }
}

MidiStreamPlayer::~MidiStreamPlayer()
{
    Stop(FALSE);
    if (m_hBufferEvent)
        CloseHandle(m_hBufferEvent);
}

void MidiStreamPlayer::ReportError(MMRESULT) {}
void MidiStreamPlayer::ReportParseError(int, const char*) {}
void MidiStreamPlayer::OnOpen() {}
void MidiStreamPlayer::OnClose() {}

bool MidiStreamPlayer::Open(const BYTE* data, DWORD size, HWND owner)
{
    if (m_pData || !data)
        return false;
    auto image = std::make_unique<BYTE[]>(size);
    std::memcpy(image.get(), data, size);
    if (!m_reader.Parse(image.get(), size))
        return false;
    if (m_reader.GetDivision() & kSmpteDivision) {
        EngineLog("MidiStreamPlayer: SMPTE time division 0x%04x is not supported", m_reader.GetDivision());
        return false;
    }
    m_pData = std::move(image);
    m_dwDataSize = size;
    m_hOwner = owner;
    for (auto& volume : m_nChannelVolume)
        volume = 100;
    if (OpenStream())
        return true;
    // A stream that did not open (a time division the device refuses) is closed at once,
    // so that nothing waits for it later and the next file can be opened.
    Stop(FALSE);
    m_pData.reset();
    m_dwDataSize = 0;
    m_hOwner = nullptr;
    return false;
}

bool MidiStreamPlayer::OpenStream()
{
    m_nBuffersBack = kBufferCount; // none queued yet: a failure below leaves nothing to wait for
    if (!m_hStream) {
        const MMRESULT result = midiStreamOpen(&m_hStream, &m_uDevice, 1, reinterpret_cast<DWORD_PTR>(&StreamCallback),
                                               reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
        if (result != MMSYSERR_NOERROR) {
            m_hStream = nullptr;
            ReportError(result);
            return false;
        }
    }
    MIDIPROPTIMEDIV division{sizeof(MIDIPROPTIMEDIV), m_reader.GetDivision()};
    if (MMRESULT result =
            midiStreamProperty(m_hStream, reinterpret_cast<LPBYTE>(&division), MIDIPROP_SET | MIDIPROP_TIMEDIV);
        result != MMSYSERR_NOERROR) {
        ReportError(result);
        return false;
    }

    for (int i = 0; i < kBufferCount; ++i) {
        // The song may end, or fail, while the first buffer is filled.
        if (i > 0 && (m_dwConvertFlags & (MIDI_CONVERT_END_OF_SONG | MIDI_CONVERT_READ_ERROR)))
            break;
        StreamBuffer& buffer = m_buffers[i];
        if (!buffer.block)
            buffer.block = std::make_unique<char[]>(buffer.dwCapacity);
        buffer.header.lpData = buffer.block.get();
        buffer.header.dwBufferLength = buffer.dwCapacity;
        FillBuffer(i == 0, buffer);
        buffer.header.dwBytesRecorded = buffer.dwUsed;
        if (!(buffer.header.dwFlags & MHDR_PREPARED)) {
            if (MMRESULT result = midiOutPrepareHeader(OutHandle(), &buffer.header, sizeof(MIDIHDR));
                result != MMSYSERR_NOERROR) {
                ReportError(result);
                return false;
            }
        }
        if (MMRESULT result = midiStreamOut(m_hStream, &buffer.header, sizeof(MIDIHDR)); result != MMSYSERR_NOERROR) {
            ReportError(result);
            return false;
        }
        --m_nBuffersBack; // the stream is paused: nothing comes back before Play
    }
    m_bHeadersPrepared = TRUE;
    m_nCurrentBuffer = 0;
    return true;
}

bool MidiStreamPlayer::Play(BOOL loop)
{
    if (m_bPaused) {
        Resume();
        return true;
    }
    // A song that has ended is closed and opened again here, on the caller's thread.
    if (m_bPlaying || (m_hStream && m_nState == MIDI_STATE_STOPPED))
        Stop(TRUE);
    if (!m_hStream)
        return false;
    m_nState = MIDI_STATE_PLAYING;
    if (!m_bLoop)
        m_bSendTempo = TRUE;
    if (MMRESULT result = midiStreamRestart(m_hStream); result != MMSYSERR_NOERROR) {
        ReportError(result);
        return false;
    }
    m_bLoop = loop;
    m_bPlaying = true;
    return true;
}

void MidiStreamPlayer::Pause()
{
    if (!m_bPlaying || m_bPaused || !m_hStream)
        return;
    if (MMRESULT result = midiStreamPause(m_hStream); result != MMSYSERR_NOERROR) {
        ReportError(result);
        return;
    }
    m_bPaused = TRUE;
}

void MidiStreamPlayer::Resume()
{
    if (!m_bPlaying || !m_bPaused || !m_hStream)
        return;
    if (MMRESULT result = midiStreamRestart(m_hStream); result != MMSYSERR_NOERROR) {
        ReportError(result);
        return;
    }
    m_bPaused = FALSE;
}

bool MidiStreamPlayer::Stop(BOOL reopen)
{
    if (m_hStream && (m_bPlaying || m_nState != MIDI_STATE_STOPPED)) {
        m_bPaused = FALSE;
        m_bPlaying = false;
        int playing = MIDI_STATE_PLAYING;
        m_nState.compare_exchange_strong(playing, MIDI_STATE_STOPPING);
        ResetEvent(m_hBufferEvent);
        if (MMRESULT result = midiStreamStop(m_hStream); result != MMSYSERR_NOERROR) {
            ReportError(result);
            return false;
        }
        if (MMRESULT result = midiOutReset(OutHandle()); result != MMSYSERR_NOERROR) {
            ReportError(result);
            return false;
        }
        // Only buffers in the stream's queue come back; with none queued there is nothing to wait for.
        if (m_nState != MIDI_STATE_STOPPED && m_nBuffersBack < kBufferCount &&
            WaitForSingleObject(m_hBufferEvent, kStopWaitMs) == WAIT_TIMEOUT)
            m_nState = MIDI_STATE_STOPPED;
    }
    m_nState = MIDI_STATE_PLAYING;
    m_bPaused = FALSE;
    m_bPlaying = false;
    if (m_hStream) {
        FreeBuffers();
        if (MMRESULT result = midiStreamClose(m_hStream); result != MMSYSERR_NOERROR)
            ReportError(result);
        m_hStream = nullptr;
    }
    if (!reopen || !m_pData)
        return true;
    if (!m_bLoop) {
        Rewind();
        m_dwPlayedBytes = 0;
        m_dwConvertFlags = 0;
    }
    return OpenStream();
}

void MidiStreamPlayer::FreeBuffers()
{
    for (StreamBuffer& buffer : m_buffers) {
        if (buffer.header.dwFlags & MHDR_PREPARED) {
            if (MMRESULT result = midiOutUnprepareHeader(OutHandle(), &buffer.header, sizeof(MIDIHDR));
                result != MMSYSERR_NOERROR)
                ReportError(result);
        }
        std::memset(&buffer.header, 0, sizeof buffer.header);
        buffer.block.reset();
    }
    m_bHeadersPrepared = FALSE;
}

void MidiStreamPlayer::Rewind() { m_reader.Rewind(); }

void CALLBACK MidiStreamPlayer::StreamCallback(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    auto* player = reinterpret_cast<MidiStreamPlayer*>(instance);
    auto* header = reinterpret_cast<MIDIHDR*>(param1);
    switch (message) {
    case MOM_OPEN:
        player->OnOpen();
        break;
    case MOM_CLOSE:
        player->OnClose();
        break;
    case MOM_DONE:
        player->OnBufferDone(header);
        break;
    case MOM_POSITIONCB:
        if (header && header->dwOffset <= header->dwBytesRecorded &&
            header->dwBytesRecorded - header->dwOffset >= MIDIEVENT_SHORT_SIZE)
            player->OnPosition(header, reinterpret_cast<const MIDIEVENT*>(header->lpData + header->dwOffset));
        break;
    default:
        break;
    }
}

void MidiStreamPlayer::OnBufferDone(MIDIHDR* header)
{
    const int state = m_nState;
    if (state == MIDI_STATE_STOPPED)
        return;
    ++m_nBuffersBack;
    if (state != MIDI_STATE_PLAYING) {
        FinishIfAllBack();
        return;
    }
    m_dwPlayedBytes += header->dwBytesRecorded;
    if (!m_bPlaying)
        return;
    const int index = header == &m_buffers[1].header ? 1 : 0;
    StreamBuffer& buffer = m_buffers[index];
    const int filled = FillBuffer(false, buffer);
    if (filled == MIDI_FILL_OK) {
        buffer.header.dwBytesRecorded = buffer.dwUsed;
        if (MMRESULT result = midiStreamOut(m_hStream, &buffer.header, sizeof(MIDIHDR)); result != MMSYSERR_NOERROR) {
            ReportError(result);
            return;
        }
        m_nCurrentBuffer = index ^ 1;
        --m_nBuffersBack;
        return;
    }
    // The end of the song, or a read error: play out what is queued, then end.
    int playing = MIDI_STATE_PLAYING;
    m_nState.compare_exchange_strong(playing, MIDI_STATE_END_OF_SONG);
    FinishIfAllBack();
}

// Once both buffers are back: a stopping player is stopped, a finished song has ended.
void MidiStreamPlayer::FinishIfAllBack()
{
    if (m_nBuffersBack < kBufferCount)
        return;
    const int state = m_nState.exchange(MIDI_STATE_STOPPED);
    if (state == MIDI_STATE_END_OF_SONG)
        m_bPlaying = false;
    SetEvent(m_hBufferEvent);
}

void MidiStreamPlayer::OnPosition(MIDIHDR*, const MIDIEVENT* event)
{
    const DWORD message = MEVT_EVENTPARM(event->dwEvent);
    const BYTE status = static_cast<BYTE>(message & 0xFF);
    const BYTE controller = static_cast<BYTE>((message >> 8) & 0x7F);
    if (!IsVolumeChange(status, controller))
        return;
    const int channel = status & 0x0F;
    const int percent = static_cast<int>(((message >> 16) & 0x7F) * 100 / 127);
    m_nChannelVolume[channel] = percent;
    if (m_hOwner)
        PostMessageA(m_hOwner, MIDI_MSG_CHANNEL_VOLUME, reinterpret_cast<WPARAM>(this),
                     static_cast<LPARAM>(percent) * 65536 + channel);
}

int MidiStreamPlayer::FillBuffer(bool restart, StreamBuffer& buffer)
{
    buffer.dwUsed = 0;
    buffer.dwSliceStart = 0;
    buffer.bSlicePassed = FALSE;
    if (restart) {
        m_dwTickTime = 0;
        m_dwConvertFlags = 0;
        m_dwPlayedBytes = 0;
        m_pendingEvent = MidiEvent{};
    }
    if (m_dwConvertFlags & MIDI_CONVERT_END_OF_SONG) {
        if (!m_bLoop)
            return MIDI_FILL_END_OF_SONG;
        Rewind();
        m_dwTickTime = 0;
        m_dwConvertFlags &= ~MIDI_CONVERT_END_OF_SONG;
    }
    if (m_dwConvertFlags & MIDI_CONVERT_READ_ERROR)
        return MIDI_FILL_READ_ERROR_BEFORE;
    if (m_dwConvertFlags & MIDI_CONVERT_PENDING) {
        m_dwConvertFlags &= ~MIDI_CONVERT_PENDING;
        if (AddEvent(m_pendingEvent, buffer) == AddResult::NoRoom)
            return MIDI_FILL_FAILED;
    }
    for (;;) {
        const int track = m_reader.FindNextTrack();
        if (track < 0) {
            m_dwConvertFlags |= MIDI_CONVERT_END_OF_SONG;
            return MIDI_FILL_OK;
        }
        MidiEvent event;
        const char* error = nullptr;
        if (!m_reader.ReadEvent(track, event, error)) {
            m_dwConvertFlags |= MIDI_CONVERT_READ_ERROR;
            if (error)
                ReportParseError(track, error);
            return MIDI_FILL_READ_ERROR;
        }
        if (event.bStatus == MIDI_STATUS_META && event.bMetaType == MIDI_META_END_OF_TRACK)
            continue;
        if (AddEvent(event, buffer) == AddResult::NoRoom) {
            m_pendingEvent = event;
            m_dwConvertFlags |= MIDI_CONVERT_PENDING;
            return MIDI_FILL_OK;
        }
    }
}

DWORD MidiStreamPlayer::ScaledTempoEvent() const
{
    const uint64_t scaled = static_cast<uint64_t>(m_dwTempo) * 100 / m_dwTempoScale;
    return (static_cast<DWORD>(MEVT_TEMPO) << 24) | static_cast<DWORD>(scaled & 0x00FFFFFF);
}

MidiStreamPlayer::AddResult MidiStreamPlayer::AddEvent(const MidiEvent& event, StreamBuffer& buffer)
{
    if (buffer.dwUsed == 0)
        buffer.dwSliceStart = m_dwTickTime;
    if (m_dwTickTime - buffer.dwSliceStart > m_dwSliceLimit) {
        if (buffer.bSlicePassed)
            return AddResult::NoRoom;
        buffer.bSlicePassed = TRUE;
    }

    DWORD word = 0;
    DWORD tempo = 0;
    if (event.bStatus < 0xF0) {
        word = event.bStatus | (event.bData1 << 8) | (event.bData2 << 16);
        if (IsVolumeChange(event.bStatus, event.bData1))
            word |= MEVT_F_CALLBACK;
    } else if (event.bStatus == MIDI_STATUS_META && event.bMetaType == MIDI_META_TEMPO && event.dwDataLength >= 3) {
        tempo = (event.pData[0] << 16) | (event.pData[1] << 8) | event.pData[2];
        if (tempo == 0)
            return AddResult::Ignored;
    } else {
        return AddResult::Ignored; // other meta events; system exclusive is dropped
    }

    // Room is checked before the tick time moves, so a pending event keeps its delta.
    const bool withTempo = m_bSendTempo && m_dwTempo != 0;
    const DWORD needed = MIDIEVENT_SHORT_SIZE * (withTempo ? 2 : 1);
    if (buffer.dwCapacity - buffer.dwUsed < needed)
        return AddResult::NoRoom;
    const DWORD delta = event.dwTime - m_dwTickTime;
    m_dwTickTime = event.dwTime;
    if (m_bSendTempo) {
        if (withTempo)
            WriteStreamEvent(buffer, 0, ScaledTempoEvent());
        m_bSendTempo = FALSE;
    }
    if (tempo != 0) {
        m_dwTempo = tempo;
        m_dwSliceLimit = static_cast<DWORD>(static_cast<uint64_t>(m_reader.GetDivision()) * kSliceMicros / tempo);
        word = ScaledTempoEvent();
    }
    WriteStreamEvent(buffer, delta, word);
    return AddResult::Added;
}

void MidiStreamPlayer::WriteStreamEvent(StreamBuffer& buffer, DWORD delta, DWORD event)
{
    const DWORD record[3] = {delta, 0, event};
    std::memcpy(buffer.block.get() + buffer.dwUsed, record, sizeof record);
    buffer.dwUsed += sizeof record;
}
