#pragma once
// One open MIDI stream: its queue of buffers and the thread that plays them into the audio
// output at the stream's division and tempo and runs the stream's callback.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mmsystem.h"

class MidiStreamDevice {
public:
    MidiStreamDevice(AudioOutput& output, MIDICALLBACK callback, DWORD_PTR instance);
    ~MidiStreamDevice();
    MidiStreamDevice(const MidiStreamDevice&) = delete;
    MidiStreamDevice& operator=(const MidiStreamDevice&) = delete;

    // The output generation it was opened on (AudioOutputGeneration).
    DWORD Generation() const { return m_dwGeneration; }
    // The handle callers see; the callback gets it as its first argument.
    HMIDIOUT Handle() const { return reinterpret_cast<HMIDIOUT>(const_cast<MidiStreamDevice*>(this)); }

    // Reports MOM_OPEN on the calling thread, then starts the stream's thread.
    void Start();
    // Returns every queued buffer, reports MOM_CLOSE and ends the thread. False when called
    // on the stream's own thread.
    bool Close();

    MMRESULT SetTimeDivision(DWORD division);
    MMRESULT Queue(MIDIHDR* header);
    void Restart();
    void Pause();
    // Returns every queued buffer; from another thread, returns after their callbacks.
    void Stop();
    // Returns once the thread has played all that is due on a virtual clock and waits.
    void Settle();
    // After Settle: the output clock reading at which its next event falls due.
    bool NextDeadline(uint64_t& outputMicros);

private:
    struct Notice {
        UINT message;
        MIDIHDR* header;
    };
    enum class Step {
        Played, // one event played or one buffer returned
        Wait,   // the next event lies ahead; the deadline is set
        Idle,   // nothing to play
    };

    void Run();
    Step PlayDue(uint64_t& deadlineStream);
    void ReturnAll();
    void Deliver(std::unique_lock<std::mutex>& lock);
    void WaitFor(std::unique_lock<std::mutex>& lock, Step step, uint64_t deadlineStream);
    uint64_t StreamNow() const;
    bool OnOwnThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    AudioOutput& m_output;
    const MIDICALLBACK m_callback;
    const DWORD_PTR m_instance;
    const DWORD m_dwGeneration;
    std::thread m_thread;

    std::mutex m_lock;
    std::condition_variable m_wake;     // new work, a command or a clock move for the thread
    std::condition_variable m_progress; // a stop handled, a settle reached
    std::deque<MIDIHDR*> m_queue;
    size_t m_offset = 0;           // of the next event in the first queued buffer
    std::vector<Notice> m_notices; // callbacks to run once the lock is released
    DWORD m_dwDivision = 96;
    DWORD m_dwTempo = 500000; // microseconds per quarter note
    bool m_bRunning = false;
    uint64_t m_runningSince = 0;    // output clock when it last started running
    uint64_t m_streamMicros = 0;    // stream time gathered before that
    uint64_t m_lastEventMicros = 0; // stream time of the last event played
    uint64_t m_stopsAsked = 0;
    uint64_t m_stopsDone = 0;
    uint64_t m_settlesAsked = 0;
    uint64_t m_settlesDone = 0;
    bool m_bWaitsForEvent = false; // waiting for the deadline below
    uint64_t m_deadlineOutput = 0;
    bool m_bQuit = false;
    bool m_bExited = false;
};

// Settles every open stream (NullAudioOutput::Advance).
void SettleMidiStreams();
// The earliest deadline of the open streams, after SettleMidiStreams.
bool NextMidiDeadline(uint64_t& outputMicros);
