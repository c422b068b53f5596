#include "platform/display/WindowTable.h"

WindowTable& WindowTable::Instance()
{
    static WindowTable table;
    return table;
}

HostedWindow* WindowTable::Find(HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

HostedWindow* WindowTable::FindBySdlId(Uint32 windowId)
{
    for (auto& [hwnd, record] : m_windows) {
        if (record->window && record->windowId == windowId)
            return record.get();
    }
    return nullptr;
}

HostedWindow& WindowTable::Add(HWND hwnd)
{
    auto& slot = m_windows[hwnd];
    slot = std::make_unique<HostedWindow>();
    slot->hwnd = hwnd;
    return *slot;
}

std::unique_ptr<HostedWindow> WindowTable::Take(HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return nullptr;
    auto record = std::move(it->second);
    m_windows.erase(it);
    return record;
}

std::vector<std::unique_ptr<HostedWindow>> WindowTable::TakeAll()
{
    std::vector<std::unique_ptr<HostedWindow>> all;
    for (auto& [hwnd, record] : m_windows)
        all.push_back(std::move(record));
    m_windows.clear();
    return all;
}
