/*
 * Plays queued MIDI buffers on a thread of the stream's own, which Start launches and Close joins.
 * Other threads change the shared state under m_lock and signal m_wake; Run then takes pending
 * callbacks, quitting, stops and due events in that order, and signals m_progress to those who
 * wait for it. Events are timed in stream time, which stands still during a pause, and their
 * deadlines are converted to the output's clock for waiting.
 */
#include "platform/audio/MidiStreamDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/win/ThreadRole.h"

namespace {

constexpr int kMidiChannels = 16;
constexpr DWORD kControlAllNotesOff = 0x7BB0; // controller 123 on channel 0
constexpr DWORD kSmpteDivision = 0x8000;
constexpr uint64_t kLongestWaitMicros = 1000000;

DWORD ReadDword(const MIDIHDR* header, size_t at)
{
    DWORD value;
    // Copied bytewise because the address need not be aligned for a DWORD.
    std::memcpy(&value, header->lpData + at, sizeof value);
    return value;
}

} // namespace

MidiStreamDevice::MidiStreamDevice(AudioOutput& output, MIDICALLBACK callback, DWORD_PTR instance)
    : m_output(output), m_callback(callback), m_instance(instance), m_dwGeneration(AudioOutputGeneration())
{
}

MidiStreamDevice::~MidiStreamDevice() { Close(); }

void MidiStreamDevice::Start()
{
    // Called before the thread exists, so MOM_OPEN precedes every other notice; a buffer queued
    // from it waits until the thread runs.
    if (m_callback)
        m_callback(Handle(), MOM_OPEN, m_instance, 0, 0);
    m_thread = std::thread(&MidiStreamDevice::Run, this);
}

bool MidiStreamDevice::Close()
{
    // Never started or already joined, which lets the destructor call Close again after an
    // explicit one.
    if (!m_thread.joinable())
        return true;
    // A thread cannot join itself.
    if (OnOwnThread())
        return false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bQuit = true;
    }
    m_wake.notify_all();
    m_thread.join();
    return true;
}

MMRESULT MidiStreamDevice::SetTimeDivision(DWORD division)
{
    if (division & kSmpteDivision)
        return MMSYSERR_NOTSUPPORTED;
    // PlayDue divides by this value.
    if (division == 0)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> guard(m_lock);
    m_dwDivision = division;
    return MMSYSERR_NOERROR;
}

MMRESULT MidiStreamDevice::Queue(MIDIHDR* header)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The thread may already have emptied its queue for the last time, and a buffer added now
        // would never be reported done.
        if (m_bQuit)
            return MMSYSERR_INVALHANDLE;
        header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE | MHDR_ISSTRM;
        m_queue.push_back(header);
    }
    m_wake.notify_all();
    return MMSYSERR_NOERROR;
}

void MidiStreamDevice::Restart()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Starting over would move m_runningSince forward and lose the time run since then.
        if (m_bRunning)
            return;
        m_runningSince = m_output.NowMicros();
        m_bRunning = true;
    }
    m_wake.notify_all();
}

void MidiStreamDevice::Pause()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_bRunning)
            return;
        // Read before m_bRunning is cleared, as StreamNow leaves out the time since the last start
        // once the stream is paused.
        m_streamMicros = StreamNow();
        m_bRunning = false;
    }
    // Held notes would sound on through the pause.
    for (int channel = 0; channel < kMidiChannels; ++channel)
        m_output.MidiShortMessage(kControlAllNotesOff | channel);
}

void MidiStreamDevice::Stop()
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Each caller waits for its own number, so one pass of the thread can release several: with
    // stops 3 and 4 asked, m_stopsDone = 4 satisfies both. m_bExited frees those whose stop came
    // too late to be handled.
    const uint64_t ticket = ++m_stopsAsked;
    m_wake.notify_all();
    if (OnOwnThread())
        return; // handled when the current callback returns
    m_progress.wait(lock, [&] { return m_stopsDone >= ticket || m_bExited; });
}

void MidiStreamDevice::Settle()
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Needs an output with a virtual clock: only that branch of WaitFor raises m_settlesDone.
    const uint64_t ticket = ++m_settlesAsked;
    m_wake.notify_all();
    m_progress.wait(lock, [&] { return m_settlesDone >= ticket || m_bExited; });
}

bool MidiStreamDevice::NextDeadline(uint64_t& outputMicros)
{
    std::lock_guard<std::mutex> guard(m_lock);
    outputMicros = m_deadlineOutput;
    return m_bWaitsForEvent;
}

uint64_t MidiStreamDevice::StreamNow() const
{
    // For example, 200 gathered, started at 1000 and a clock of 1500 give 700.
    return m_bRunning ? m_streamMicros + (m_output.NowMicros() - m_runningSince) : m_streamMicros;
}

void MidiStreamDevice::Run()
{
    const ThreadRoleScope role(ThreadRole::MidiStream);
    std::unique_lock<std::mutex> lock(m_lock);
    // The lock is held throughout except inside Deliver and the waits, so each round looks at the
    // state afresh.
    for (;;) {
        if (!m_notices.empty()) {
            Deliver(lock);
            continue;
        }
        if (m_bQuit) {
            // Queued buffers come back first, which makes MOM_CLOSE the last notice.
            ReturnAll();
            m_notices.push_back(Notice{MOM_CLOSE, nullptr});
            Deliver(lock);
            break;
        }
        if (m_stopsDone < m_stopsAsked) {
            // Taken before Deliver releases the lock: a stop asked for during the callbacks is not
            // marked as done here and gets a pass of its own.
            const uint64_t ticket = m_stopsAsked;
            ReturnAll();
            m_output.MidiReset();
            Deliver(lock);
            m_stopsDone = ticket;
            m_progress.notify_all();
            continue;
        }
        uint64_t deadline = 0;
        const Step step = PlayDue(deadline);
        if (step != Step::Played)
            WaitFor(lock, step, deadline);
    }
    m_bExited = true;
    m_progress.notify_all();
}

// Plays the next event when it is due, or returns a finished buffer.
MidiStreamDevice::Step MidiStreamDevice::PlayDue(uint64_t& deadlineStream)
{
    if (!m_bRunning || m_queue.empty())
        return Step::Idle;
    MIDIHDR* header = m_queue.front();
    const size_t used = std::min<size_t>(header->dwBytesRecorded, header->dwBufferLength);
    // Too few bytes for another event end the buffer, and a trailing fragment is dropped. The
    // inner min keeps the unsigned subtraction from wrapping when m_offset exceeds used.
    if (!header->lpData || used - std::min(used, m_offset) < MIDIEVENT_SHORT_SIZE) {
        m_queue.pop_front();
        m_offset = 0;
        header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
        m_notices.push_back(Notice{MOM_DONE, header});
        return Step::Played;
    }
    const DWORD delta = ReadDword(header, m_offset);
    const DWORD event = ReadDword(header, m_offset + 8);
    // Ticks to microseconds: 48 ticks at tempo 500000 and division 96 are 250000. The product
    // needs 64 bits, as 9600 ticks already give 4.8 billion. Counting from the previous event's
    // due time, not from when it was played, keeps late wake-ups from adding up.
    const uint64_t due = m_lastEventMicros + static_cast<uint64_t>(delta) * m_dwTempo / m_dwDivision;
    if (StreamNow() < due) {
        deadlineStream = due;
        return Step::Wait;
    }
    m_lastEventMicros = due;
    const size_t at = m_offset;
    m_offset += MIDIEVENT_SHORT_SIZE;
    if (event & MEVT_F_LONG) {
        // Long data is padded to whole dwords, so 5 bytes take up 8. It is skipped, not played,
        // and a length beyond the buffer moves to its end.
        const size_t parms = (MEVT_EVENTPARM(event) + 3) & ~size_t{3};
        m_offset = parms <= used - m_offset ? m_offset + parms : used;
    } else if (MEVT_EVENTTYPE(event) == MEVT_SHORTMSG) {
        m_output.MidiShortMessage(MEVT_EVENTPARM(event));
    } else if (MEVT_EVENTTYPE(event) == MEVT_TEMPO && MEVT_EVENTPARM(event) != 0) {
        // Applies to the deltas of later events and outlasts a stop, since ReturnAll does not
        // reset it.
        m_dwTempo = MEVT_EVENTPARM(event);
    }
    if (event & MEVT_F_CALLBACK) {
        header->dwOffset = static_cast<DWORD>(at);
        m_notices.push_back(Notice{MOM_POSITIONCB, header});
    }
    return Step::Played;
}

// Also rewinds stream time to zero and leaves the stream paused, so it takes a Restart to play
// again. The caller holds the lock and delivers the notices.
void MidiStreamDevice::ReturnAll()
{
    for (MIDIHDR* header : m_queue) {
        header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
        m_notices.push_back(Notice{MOM_DONE, header});
    }
    m_queue.clear();
    m_offset = 0;
    m_bRunning = false;
    m_streamMicros = 0;
    m_lastEventMicros = 0;
}

// Runs the callbacks with the lock released: a callback may queue the next buffer.
void MidiStreamDevice::Deliver(std::unique_lock<std::mutex>& lock)
{
    std::vector<Notice> notices;
    // Emptied before the lock is released, so that no notice is delivered twice.
    notices.swap(m_notices);
    lock.unlock();
    if (m_callback)
        for (const Notice& notice : notices)
            m_callback(Handle(), notice.message, m_instance, reinterpret_cast<DWORD_PTR>(notice.header), 0);
    lock.lock();
}

void MidiStreamDevice::WaitFor(std::unique_lock<std::mutex>& lock, Step step, uint64_t deadlineStream)
{
    m_bWaitsForEvent = step == Step::Wait;
    // Stream time to clock time: deadline 700, gathered 200 and started at 1000 give 1500. When
    // idle the result means nothing, and m_bWaitsForEvent is false to say so.
    m_deadlineOutput = m_runningSince + (deadlineStream - m_streamMicros);
    if (m_output.HasVirtualClock()) {
        // Everything due has been played: a test waiting on the clock may go on.
        if (m_settlesDone < m_settlesAsked) {
            m_settlesDone = m_settlesAsked;
            m_progress.notify_all();
        }
        m_wake.wait(lock);
    } else if (step == Step::Idle) {
        m_wake.wait(lock);
    } else if (const uint64_t now = m_output.NowMicros(); m_deadlineOutput > now) {
        // At most a second at a time: a far deadline must not overflow the clock's type.
        // (<chrono> itself does not build with the GBK execution charset; the durations of
        // <condition_variable> serve.)
        const uint64_t wait = std::min<uint64_t>(m_deadlineOutput - now, kLongestWaitMicros);
        // Waking early does no harm, as PlayDue checks the time again.
        m_wake.wait_for(lock, std::chrono::microseconds(wait));
    }
    m_bWaitsForEvent = false;
}
