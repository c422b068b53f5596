#include "framework/app/HallSignRequests.h"

#include <algorithm>
#include <cstring>
#include <random>

CHallSignRequests::CHallSignRequests() : m_dwNextCookie(std::random_device{}() | 1u) {}

CHallSignRequests::~CHallSignRequests()
{
    for (auto& request : m_requests)
        CloseHandle(request->hEvent);
}

uint32_t CHallSignRequests::Open(int32_t nUserID)
{
    HANDLE hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (hEvent == nullptr)
        return 0;
    std::lock_guard lock(m_mutex);
    uint32_t dwCookie;
    do {
        dwCookie = m_dwNextCookie++;
    } while (dwCookie == 0 ||
             std::any_of(m_requests.begin(), m_requests.end(), [&](const auto& r) { return r->dwCookie == dwCookie; }));
    m_requests.push_back(std::make_unique<Request>(Request{nUserID, dwCookie, hEvent, false, {}}));
    return dwCookie;
}

std::unique_ptr<CHallSignRequests::Request> CHallSignRequests::TakeLocked(uint32_t dwCookie)
{
    auto it =
        std::find_if(m_requests.begin(), m_requests.end(), [&](const auto& r) { return r->dwCookie == dwCookie; });
    if (it == m_requests.end())
        return nullptr;
    std::unique_ptr<Request> request = std::move(*it);
    m_requests.erase(it);
    return request;
}

std::string CHallSignRequests::Wait(uint32_t dwCookie, DWORD dwMilliseconds)
{
    HANDLE hEvent = nullptr;
    {
        std::lock_guard lock(m_mutex);
        for (auto& r : m_requests) {
            if (r->dwCookie == dwCookie)
                hEvent = r->hEvent;
        }
    }
    if (hEvent == nullptr)
        return {};
    WaitForSingleObject(hEvent, dwMilliseconds);
    std::unique_ptr<Request> request;
    {
        std::lock_guard lock(m_mutex);
        request = TakeLocked(dwCookie);
    }
    // Closed only once the request is off the list: no answer can reach its event now.
    CloseHandle(hEvent);
    return request && request->bAnswered ? request->strSign : std::string();
}

void CHallSignRequests::Cancel(uint32_t dwCookie)
{
    std::unique_ptr<Request> request;
    {
        std::lock_guard lock(m_mutex);
        request = TakeLocked(dwCookie);
    }
    if (request)
        CloseHandle(request->hEvent);
}

BOOL CHallSignRequests::Answer(const uint8_t* pRecord, size_t nLength)
{
    if (pRecord == nullptr || nLength < sizeof(HallSignAnswer))
        return FALSE;
    HallSignAnswer answer;
    std::memcpy(&answer, pRecord, sizeof answer);
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_requests.begin(), m_requests.end(),
                           [&](const auto& r) { return r->dwCookie == answer.dwCookie; });
    if (it == m_requests.end() || (*it)->nUserID != answer.nUserID || (*it)->bAnswered)
        return FALSE;
    (*it)->strSign.assign(answer.szSign, strnlen(answer.szSign, sizeof answer.szSign - 1));
    (*it)->bAnswered = true;
    SetEvent((*it)->hEvent); // the text is written first
    return TRUE;
}

size_t CHallSignRequests::WaitingCount()
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}
