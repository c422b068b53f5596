#pragma once
// The sign requests that wait for the hall's answer. A request is listed before
// its message goes out and taken off when its wait ends, so an answer finds
// only a request that still waits; the list is shared by the UI thread (which
// waits) and the communication thread (which takes the answer).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/protocol/HallRecords.h"
#include "platform/win/Sync.h"

class CHallSignRequests {
public:
    CHallSignRequests();
    ~CHallSignRequests();
    CHallSignRequests(const CHallSignRequests&) = delete;
    CHallSignRequests& operator=(const CHallSignRequests&) = delete;

    // Lists a request of the user; its cookie travels with the message. 0 when no event can be had.
    uint32_t Open(int32_t nUserID);
    // Waits up to ms for the answer and takes the request off; the sign, empty without an answer.
    std::string Wait(uint32_t dwCookie, DWORD dwMilliseconds);
    // Takes the request off without waiting (its message could not go out).
    void Cancel(uint32_t dwCookie);
    // A deciphered answer: accepted when it is whole, names a waiting request and that
    // request's user. FALSE (and nothing changes) otherwise.
    BOOL Answer(const uint8_t* pRecord, size_t nLength);

    size_t WaitingCount();

private:
    struct Request {
        int32_t nUserID;
        uint32_t dwCookie;
        HANDLE hEvent;
        bool bAnswered;
        std::string strSign;
    };

    std::unique_ptr<Request> TakeLocked(uint32_t dwCookie);

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Request>> m_requests;
    uint32_t m_dwNextCookie;
};
