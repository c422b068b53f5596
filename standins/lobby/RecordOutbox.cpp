#include "standins/lobby/RecordOutbox.h"

#include "platform/win/Window.h"
#include "standins/room/EventLog.h"

CRecordOutbox::CRecordOutbox(HWND hTarget, HWND hFrom) : m_hTarget(hTarget), m_hFrom(hFrom)
{
    m_thread = std::thread([this] { Run(); });
}

CRecordOutbox::~CRecordOutbox()
{
    {
        std::lock_guard guard(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    for (const Item& item : m_queue)
        Say("dropped code=%u %s to=%08x: the window's process is gone", item.dwCode, item.what.c_str(),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_hTarget)));
}

void CRecordOutbox::Send(uint32_t dwCode, std::vector<uint8_t> bytes, std::string what)
{
    {
        std::lock_guard guard(m_lock);
        m_queue.push_back({dwCode, std::move(bytes), std::move(what)});
    }
    m_wake.notify_all();
}

void CRecordOutbox::Run()
{
    for (;;) {
        Item item;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_bStop || !m_queue.empty(); });
            if (m_bStop)
                return;
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        COPYDATASTRUCT data{item.dwCode, static_cast<DWORD>(item.bytes.size()), item.bytes.data()};
        DWORD_PTR result = 0;
        const LRESULT sent =
            SendMessageTimeoutA(m_hTarget, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hFrom),
                                reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, OUTBOX_SEND_TIMEOUT_MS, &result);
        Say("sent code=%u %s to=%08x bytes=%zu delivered=%d", item.dwCode, item.what.c_str(),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_hTarget)), item.bytes.size(), sent ? 1 : 0);
    }
}
