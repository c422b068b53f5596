#pragma once

#include "engine/modules/music/MidiFileReader.h"
#include "platform/audio/Mmsystem.h"

#include <atomic>
#include <memory>

// Window message of the player's channel-volume notices: wParam the player, lParam the
// volume in percent * 65536 + the channel.
constexpr UINT MIDI_MSG_CHANNEL_VOLUME = 1047;

constexpr DWORD MIDI_STREAM_BUFFER_SIZE = 1024;
constexpr int MIDI_CHANNEL_COUNT = 16;
constexpr DWORD MIDI_DEFAULT_TEMPO_SCALE = 100;

// Player states.
constexpr int MIDI_STATE_PLAYING = 0;
constexpr int MIDI_STATE_STOPPING = 100;
constexpr int MIDI_STATE_STOPPED = 200;
constexpr int MIDI_STATE_END_OF_SONG = 300;

// FillBuffer results.
constexpr int MIDI_FILL_OK = 0;
constexpr int MIDI_FILL_READ_ERROR = -101;
constexpr int MIDI_FILL_READ_ERROR_BEFORE = -102;
constexpr int MIDI_FILL_END_OF_SONG = -103;
constexpr int MIDI_FILL_FAILED = 1;

// Conversion flags.
constexpr DWORD MIDI_CONVERT_END_OF_SONG = 0x1;
constexpr DWORD MIDI_CONVERT_READ_ERROR = 0x2;
constexpr DWORD MIDI_CONVERT_PENDING = 0x4;

// Plays a Standard MIDI File from memory through a MIDI stream: merges the tracks' events
// in time order into two 1,024-byte stream buffers, queued in turn and refilled as the
// stream returns them. Play, Pause, Resume and Stop run on the UI thread; OnBufferDone and
// OnPosition run on the stream's callback thread and touch only the player. At the end of
// a song the callback only marks the end: IsPlaying turns 0 and the next Play reopens.
class MidiStreamPlayer {
public:
    MidiStreamPlayer();
    virtual ~MidiStreamPlayer();
    MidiStreamPlayer(const MidiStreamPlayer&) = delete;
    MidiStreamPlayer& operator=(const MidiStreamPlayer&) = delete;

    //---- Virtual operations, in slot order ----

    // Errors of the stream functions, with their result code; silent here.
    virtual void ReportError(MMRESULT result);
    // Parse errors of a track; silent here.
    virtual void ReportParseError(int track, const char* text);
    virtual void OnOpen();
    virtual void OnClose();
    // A buffer came back from the stream (callback thread).
    virtual void OnBufferDone(MIDIHDR* header);
    // An event with the callback flag was played (callback thread).
    virtual void OnPosition(MIDIHDR* header, const MIDIEVENT* event);

    //---- Interface ----

    // Copies the file image (the caller keeps its own), checks its header and tracks and
    // opens the stream with both buffers queued, paused until Play. `owner` gets the
    // channel-volume notices; may be null. False when already open or the file is malformed.
    bool Open(const BYTE* data, DWORD size, HWND owner);
    bool Play(BOOL loop);
    void Pause();
    void Resume();
    bool Stop(BOOL reopen);
    BOOL IsPlaying() const { return m_bPlaying.load() ? TRUE : FALSE; }

    int GetState() const { return m_nState.load(); }
    BOOL IsPaused() const { return m_bPaused; }
    // Percent, 100 at construction.
    int GetChannelVolume(int channel) const { return m_nChannelVolume[channel & 0xF].load(); }
    const MidiFileReader& GetReader() const { return m_reader; }

private:
    struct StreamBuffer {
        MIDIHDR header;
        DWORD dwCapacity;
        DWORD dwUsed;
        DWORD dwSliceStart; // tick time at which the buffer's slice began
        BOOL bSlicePassed;  // the slice limit was passed once
        std::unique_ptr<char[]> block;
    };
    enum class AddResult { Added, Ignored, NoRoom };

    static void CALLBACK StreamCallback(HMIDIOUT handle, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                        DWORD_PTR param2);
    bool OpenStream();
    void FreeBuffers();
    int FillBuffer(bool restart, StreamBuffer& buffer);
    AddResult AddEvent(const MidiEvent& event, StreamBuffer& buffer);
    void WriteStreamEvent(StreamBuffer& buffer, DWORD delta, DWORD event);
    DWORD ScaledTempoEvent() const;
    void FinishIfAllBack();
    void Rewind();
    HMIDIOUT OutHandle() const { return reinterpret_cast<HMIDIOUT>(m_hStream); }

    std::unique_ptr<BYTE[]> m_pData;
    DWORD m_dwDataSize = 0;
    MidiFileReader m_reader; // format, track count, division and the tracks
    std::atomic<bool> m_bPlaying{false};
    HMIDISTRM m_hStream = nullptr;
    DWORD m_dwPlayedBytes = 0;
    BOOL m_bLoop = FALSE;
    DWORD m_dwTickTime = 0;
    DWORD m_dwSliceLimit = 0;
    DWORD m_dwTempo = 0;
    DWORD m_dwTempoScale = MIDI_DEFAULT_TEMPO_SCALE;
    BOOL m_bSendTempo = FALSE;
    BOOL m_bHeadersPrepared = FALSE;
    int m_nCurrentBuffer = 0;
    UINT m_uDevice = MIDI_MAPPER;
    std::atomic<int> m_nBuffersBack{0};
    BOOL m_bPaused = FALSE;
    std::atomic<int> m_nState{MIDI_STATE_PLAYING};
    HANDLE m_hBufferEvent = nullptr;
    HWND m_hOwner = nullptr;
    std::atomic<int> m_nChannelVolume[MIDI_CHANNEL_COUNT];
    StreamBuffer m_buffers[2];
    DWORD m_dwConvertFlags = 0;
    MidiEvent m_pendingEvent;
};
