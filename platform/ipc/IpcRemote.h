#pragma once
// The sending side: the remote window service that the window calls use for
// handles of other processes (and for this process's own offered handles).

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/ipc/IpcServer.h"
#include "platform/ipc/IpcWire.h"
#include "platform/win/RemoteWindows.h"

namespace ipcimpl {

class IpcRemote final : public RemoteWindowService {
public:
    explicit IpcRemote(std::string folder) : m_folder(std::move(folder)) {}

    void SetServer(IpcServer* server) { m_server.store(server); }

    BOOL IsWindow(HWND hWnd) override;
    BOOL Post(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) override;
    BOOL Send(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT uTimeout, LRESULT* result) override;
    DWORD ThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) override;
    HWND FindClass(LPCSTR lpClassName) override;
    void OnLocalWindowDestroyed(HWND hWnd) override;

private:
    HWND Own(HWND hWnd);
    // A fresh connection to the window's process, or -1 (a dead owner's name is removed).
    int Connect(uint32_t handle);
    bool Query(uint32_t handle, ipcwire::Reply* reply, DWORD* pid);
    bool PostOnce(const std::string& target, const ipcwire::Request& request);

    const std::string m_folder;
    std::atomic<IpcServer*> m_server{nullptr};
    std::mutex m_postMutex;
    std::map<std::string, int> m_postConnections; // by target socket name
};

} // namespace ipcimpl
