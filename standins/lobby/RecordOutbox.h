#pragma once
// Records to one window of a client, sent in order by a thread of their own. A client's
// window may not answer for half a minute (its UI thread waits on the game server during a
// synchronous request), and the lobby's own window must keep answering everyone meanwhile.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/Types.h"

// Long enough for the client's longest synchronous request.
constexpr UINT OUTBOX_SEND_TIMEOUT_MS = 40000;

class CRecordOutbox {
public:
    // hFrom: the lobby's window, the wParam of every record.
    CRecordOutbox(HWND hTarget, HWND hFrom);
    // Waits for the record in flight; records still queued are dropped (and logged).
    ~CRecordOutbox();
    CRecordOutbox(const CRecordOutbox&) = delete;
    CRecordOutbox& operator=(const CRecordOutbox&) = delete;

    // what names the record in the log line of its result.
    void Send(uint32_t dwCode, std::vector<uint8_t> bytes, std::string what);
    HWND Target() const { return m_hTarget; }

private:
    struct Item {
        uint32_t dwCode;
        std::vector<uint8_t> bytes;
        std::string what;
    };
    void Run();

    HWND m_hTarget;
    HWND m_hFrom;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Item> m_queue;
    bool m_bStop = false;
    std::thread m_thread;
};
