/*
 * Keeps the process's window classes and windows in one registry under one mutex, and carries
 * messages to the thread that owns the target window. Calls on a window look up its shared
 * WindowRecord by handle; the record stays valid even if the window is destroyed meanwhile.
 * Messages for a window of the calling thread go straight to its procedure, those for another
 * thread go through the owner's queue, and remote handles go to the RemoteWindowService when one
 * is set. The mutex is not recursive, so window procedures, the observer and the remote service
 * are called with it released.
 */
#include "platform/win/Window.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/Clock.h"
#include "platform/win/Gbk.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/WindowHooks.h"
#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/TickSource.h"
#include "platform/win/internal/WindowRegistry.h"

namespace winimpl {
namespace {

constexpr DWORD kErrorInvalidIndex = 1413;
// Local handles run from here up to, but not including, kFirstRemoteHandle, so null is not among
// them.
constexpr uint32_t kFirstHandle = 0x00010000;

// The mutex also guards what can change inside the records: procedure, title, parent, styles,
// extra bytes, the destroying flag and the class's window count. A record's hwnd, owner and cls
// are set before it enters the map and stay as they are, so they are read without the lock.
struct Registry {
    std::mutex mutex;
    std::map<uint32_t, std::shared_ptr<WindowRecord>> windows;
    std::vector<std::shared_ptr<WindowClass>> classes;
    uint32_t nextHandle = kFirstHandle;
    // Atoms run from 0xC000 to 0xFFFF, 16384 in all. The next increment wraps the 16-bit counter
    // to 0, which RegisterClassA takes as used up; unregistering a class gives no atom back.
    ATOM nextAtom = 0xC000;
};

// Never destroyed: threads may end (and forget their windows) during exit.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

// Both pointers may be null and may be swapped at run time, so a user loads the pointer once into
// a local, tests it and calls through that copy.
std::atomic<WindowObserver*> g_observer{nullptr};
std::atomic<RemoteWindowService*> g_remote{nullptr};

RemoteWindowService* RemoteFor(HWND hwnd) { return IsRemoteHandle(hwnd) ? g_remote.load() : nullptr; }

uint32_t HandleValue(HWND hwnd) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)); }

// Names below 0x10000 are atoms carried in the pointer and must not be dereferenced. Null passes
// this test too, so callers check for it separately.
bool IsAtom(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

// Registry mutex held.
std::shared_ptr<WindowClass> FindClassLocked(LPCSTR name)
{
    Registry& r = TheRegistry();
    if (name == nullptr)
        return nullptr;
    for (auto& c : r.classes) {
        if (IsAtom(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                         : GbkEqualNoCase(c->name, name))
            return c;
    }
    return nullptr;
}

// Erases the record (registry mutex held); true when it was still there.
bool EraseLocked(const WindowRecord& rec)
{
    Registry& r = TheRegistry();
    // The count drops only when the record was still in the map, so a second erase of the same
    // window cannot lower it twice and let UnregisterClassA succeed too early.
    if (r.windows.erase(HandleValue(rec.hwnd)) == 0)
        return false;
    rec.cls->windows--;
    return true;
}

// True means that *result holds the procedure's answer, which may itself be 0; false means that
// there is no answer.
bool SendCore(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeout, LRESULT* result)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hwnd);
    if (!rec) {
        if (RemoteWindowService* remote = RemoteFor(hwnd))
            return remote->Send(hwnd, msg, wParam, lParam, timeout, result) != FALSE;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    std::shared_ptr<ThreadState> self = CurrentThreadShared();
    if (rec->owner == self) {
        *result = CallOwnWindowProc(hwnd, msg, wParam, lParam);
        return true;
    }
    // Shared, because a sender that times out returns while the receiver may still be handling the
    // message.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = self;
    if (!rec->owner->EnqueueSent(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // Fixed once before the loop, so the time spent on other threads' messages counts against the
    // time-out.
    const ULONGLONG deadline = TickDeadline(timeout);
    for (;;) {
        // Wakes are drained before the state is read: a wake that comes after the check is then
        // still pending when WaitOnce is reached, instead of being swallowed.
        self->DrainWake();
        if (sent->state.load(std::memory_order_acquire) == SentMessage::kDone) {
            *result = sent->result;
            return true;
        }
        // Handle what others send us meanwhile, so mutual sends do not deadlock.
        if (!(flags & SMTO_BLOCK) && self->HandleSentMessages())
            continue;
        // Tested after the state, so a finished message wins over an expired time-out. When
        // Withdraw fails the state is read once more, since the receiver may have finished between
        // the two checks.
        if (deadline != kNoDeadline && TickNow() >= deadline) {
            // A message not started is withdrawn; one being handled runs on.
            if (!rec->owner->Withdraw(*sent) && sent->state.load(std::memory_order_acquire) == SentMessage::kDone) {
                *result = sent->result;
                return true;
            }
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        self->WaitOnce(deadline, false);
    }
}

} // namespace

bool IsLiveWindow(HWND hwnd)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.windows.count(HandleValue(hwnd)) != 0;
}

// Takes the registry mutex itself, so it must not be called with the mutex held. The window may
// leave the registry right after the return; the shared pointer keeps only the record alive.
std::shared_ptr<WindowRecord> FindWindowRecord(HWND hwnd)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(HandleValue(hwnd));
    return it == r.windows.end() ? nullptr : it->second;
}

LRESULT CallOwnWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hwnd);
    // The window may have died since the message was queued, or belong to another thread; its
    // procedure is then not run and the answer is 0.
    if (!rec || rec->owner.get() != &CurrentThread())
        return 0;
    WNDPROC proc;
    {
        std::lock_guard lock(TheRegistry().mutex);
        // SetWindowLongPtrA may replace the procedure from another thread, so it is copied under
        // the lock. The call comes after the unlock because a procedure may create, destroy or
        // look up windows, which locks the mutex again.
        proc = rec->proc;
    }
    return proc(hwnd, msg, wParam, lParam);
}

void ForgetThreadWindows(DWORD threadId)
{
    // Collected first and erased in a second loop, since erasing inside the walk would invalidate
    // the map's iterator. These windows get no WM_DESTROY; only the observer and the remote
    // service hear of them, when the handles are already dead.
    std::vector<std::shared_ptr<WindowRecord>> gone;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        for (auto& [value, rec] : r.windows) {
            if (rec->owner->Id() == threadId)
                gone.push_back(rec);
        }
        for (auto& rec : gone)
            EraseLocked(*rec);
    }
    if (WindowObserver* observer = g_observer.load()) {
        for (auto& rec : gone)
            observer->OnWindowDestroyed(rec->hwnd);
    }
    if (RemoteWindowService* remote = g_remote.load()) {
        for (auto& rec : gone)
            remote->OnLocalWindowDestroyed(rec->hwnd);
    }
}

} // namespace winimpl

using namespace winimpl;

// Returns the previous observer. Another thread may have loaded the old pointer just before the
// exchange, so the old object has to outlive such a call.
WindowObserver* SetWindowObserver(WindowObserver* observer) { return g_observer.exchange(observer); }

RemoteWindowService* SetRemoteWindowService(RemoteWindowService* service) { return g_remote.exchange(service); }

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    // The null and atom tests come before the first character is read, as neither value points to
    // a string. Negative extra sizes are refused here, so CreateWindowExA can cast cbWndExtra to
    // size_t.
    if (wc == nullptr || wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr || IsAtom(wc->lpszClassName) ||
        wc->lpszClassName[0] == '\0' || wc->cbWndExtra < 0 || wc->cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // The mutex is held from this check to the push_back, or two threads could register the same
    // name.
    if (FindClassLocked(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    if (r.nextAtom == 0)
        return 0; // every atom used
    auto c = std::make_shared<WindowClass>();
    c->info = *wc;
    c->name = wc->lpszClassName;
    c->menuName = (wc->lpszMenuName != nullptr && !IsAtom(wc->lpszMenuName)) ? wc->lpszMenuName : "";
    // The copied record still points to the caller's strings, which may not live on; both pointers
    // are turned to the class's own copies. Those strings must not be changed afterwards, as that
    // could move their buffers.
    c->info.lpszClassName = c->name.c_str();
    c->info.lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    c->atom = r.nextAtom++;
    r.classes.push_back(c);
    return c->atom;
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<WindowClass> c = FindClassLocked(lpClassName);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The count is raised by CreateWindowExA and lowered by EraseLocked, so a window being
    // destroyed still blocks this until it has left the registry.
    if (c->windows > 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::erase(r.classes, c);
    return TRUE;
}

// The name pointers in the copy lead into the class's own strings, so they are good only while the
// class exists. The instance is ignored: classes are known to the whole process.
BOOL GetClassInfoA(HINSTANCE, LPCSTR lpClassName, WNDCLASSA* lpWndClass)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<WindowClass> c = FindClassLocked(lpClassName);
    if (!c || lpWndClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *lpWndClass = c->info;
    return TRUE;
}

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    // The parent must be null, HWND_MESSAGE or a live window of this process; a remote handle is
    // refused.
    if (hWndParent != nullptr && hWndParent != HWND_MESSAGE && !IsLiveWindow(hWndParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto rec = std::make_shared<WindowRecord>();
    rec->owner = CurrentThreadShared(); // before the registry lock: it may register the thread
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        rec->cls = FindClassLocked(lpClassName);
        if (!rec->cls) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return nullptr;
        }
        if (r.nextHandle >= kFirstRemoteHandle) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr; // every local handle used: none is ever reused
        }
        rec->hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(r.nextHandle++));
        rec->proc = rec->cls->info.lpfnWndProc;
        rec->style = dwStyle;
        rec->exStyle = dwExStyle;
        rec->parent = hWndParent;
        rec->instance = hInstance;
        rec->id = reinterpret_cast<LONG_PTR>(hMenu);
        rec->extra.assign(static_cast<size_t>(rec->cls->info.cbWndExtra), 0);
        rec->title = lpWindowName != nullptr ? lpWindowName : "";
        // From here on other threads can find the window, so the fields are filled in before.
        r.windows.emplace(HandleValue(rec->hwnd), rec);
        rec->cls->windows++;
    }
    HWND hwnd = rec->hwnd;
    // The record lists height before width and Y before X, hence the reversed order. It lives on
    // this stack frame, so a procedure may use the pointer only during the two messages and the
    // observer only during its call.
    CREATESTRUCTA cs{lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
                     lpWindowName, lpClassName, dwExStyle};
    LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
    // The window is already registered, so the procedure can use its handle in both messages. If
    // it destroys the window in WM_NCCREATE but answers TRUE, the WM_CREATE call finds no record
    // and gives 0, and the IsLiveWindow test below catches it.
    if (!CallOwnWindowProc(hwnd, WM_NCCREATE, 0, csParam) || CallOwnWindowProc(hwnd, WM_CREATE, 0, csParam) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsLiveWindow(hwnd))
        return nullptr; // destroyed itself while being created
    if (WindowObserver* observer = g_observer.load())
        observer->OnWindowCreated(hwnd, cs);
    return hwnd;
}

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM)
{
    switch (Msg) {
    // A 0 here would make CreateWindowExA destroy the new window; for WM_CREATE the default 0 is
    // fine, as only -1 refuses.
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    default:
        return 0;
    }
}

BOOL DestroyWindow(HWND hWnd)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (!rec) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rec->owner.get() != &CurrentThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::vector<HWND> children;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        if (rec->destroying)
            return TRUE; // already on its way out (e.g. DestroyWindow from its WM_DESTROY)
        rec->destroying = true;
        // Handles are gathered first because DestroyWindow locks the mutex and erases from this
        // map. Children owned by other threads are left out, since it would refuse them with
        // ERROR_ACCESS_DENIED. A child that a sibling's procedure has destroyed meanwhile just
        // fails the lookup.
        for (auto& [value, w] : r.windows) {
            if (w->parent == hWnd && w->owner == rec->owner)
                children.push_back(w->hwnd);
        }
    }
    for (HWND child : children)
        DestroyWindow(child);
    if (WindowObserver* observer = g_observer.load())
        observer->OnWindowDestroyed(hWnd);
    // The record must still be registered for both messages, as CallOwnWindowProc finds the
    // procedure through it.
    CallOwnWindowProc(hWnd, WM_DESTROY, 0, 0);
    CallOwnWindowProc(hWnd, WM_NCDESTROY, 0, 0);
    // Runs after the messages, so a timer that the procedure set while handling WM_DESTROY goes as
    // well.
    rec->owner->ForgetWindow(hWnd);
    {
        std::lock_guard lock(TheRegistry().mutex);
        EraseLocked(*rec);
    }
    if (RemoteWindowService* remote = g_remote.load())
        remote->OnLocalWindowDestroyed(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    // A remote handle with no service set falls through and is not found among the local windows.
    if (RemoteWindowService* remote = RemoteFor(hWnd))
        return remote->IsWindow(hWnd);
    return hWnd != nullptr && IsLiveWindow(hWnd);
}

HWND GetParent(HWND hWnd)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (!rec)
        return nullptr;
    std::lock_guard lock(TheRegistry().mutex);
    return rec->parent == HWND_MESSAGE ? nullptr : rec->parent;
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    MSG m{hWnd, Msg, wParam, lParam, GetTickCount(), {0, 0}};
    if (hWnd == nullptr)
        return CurrentThread().Post(m) ? TRUE : FALSE;
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (!rec) {
        // Local windows are looked up first; the service is asked only for a handle in the remote
        // range.
        if (RemoteWindowService* remote = RemoteFor(hWnd))
            return remote->Post(hWnd, Msg, wParam, lParam);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!rec->owner->Post(m)) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    return SendCore(hWnd, Msg, wParam, lParam, SMTO_NORMAL, INFINITE, &result) ? result : 0;
}

LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                            PDWORD_PTR lpdwResult)
{
    LRESULT result = 0;
    // On failure *lpdwResult is left untouched; on success the return value is TRUE even when the
    // procedure answered 0.
    if (!SendCore(hWnd, Msg, wParam, lParam, fuFlags, uTimeout, &result))
        return 0;
    if (lpdwResult != nullptr)
        *lpdwResult = static_cast<DWORD_PTR>(result);
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (!rec) {
        if (RemoteWindowService* remote = RemoteFor(hWnd))
            return remote->ThreadProcessId(hWnd, lpdwProcessId);
        return 0;
    }
    if (lpdwProcessId != nullptr)
        *lpdwProcessId = static_cast<DWORD>(getpid());
    return rec->owner->Id();
}

namespace {

// One accessor for both widths: a field by index or width bytes of the extra area.
LONG_PTR AccessWindowLong(HWND hWnd, int nIndex, size_t width, const LONG_PTR* newValue)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (!rec) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::lock_guard lock(TheRegistry().mutex);
    if (nIndex >= 0) {
        const size_t offset = static_cast<size_t>(nIndex);
        // Written as a subtraction so that nothing can overflow. With 8 extra bytes and a width of
        // 8, offset 0 passes; offset 4 leaves 4 bytes and is refused, though a 4-byte access there
        // passes.
        if (offset > rec->extra.size() || rec->extra.size() - offset < width) {
            SetLastError(kErrorInvalidIndex);
            return 0;
        }
        LONG_PTR old = 0;
        if (width == sizeof(LONG)) {
            LONG v;
            // Copied with memcpy because the offset need not be aligned. The LONG is sign-extended
            // into the result.
            std::memcpy(&v, &rec->extra[offset], sizeof v);
            old = v;
            if (newValue) {
                v = static_cast<LONG>(*newValue);
                std::memcpy(&rec->extra[offset], &v, sizeof v);
            }
        } else {
            std::memcpy(&old, &rec->extra[offset], sizeof old);
            if (newValue)
                std::memcpy(&rec->extra[offset], newValue, sizeof *newValue);
        }
        return old;
    }
    LONG_PTR old;
    switch (nIndex) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(rec->proc);
        // A zero is ignored, so the window keeps a procedure to call; the old one is returned
        // either way, ready for a subclass to chain to.
        if (newValue && *newValue != 0)
            rec->proc = reinterpret_cast<WNDPROC>(*newValue);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(rec->instance);
        if (newValue)
            rec->instance = reinterpret_cast<HINSTANCE>(*newValue);
        return old;
    case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(rec->parent);
        if (newValue)
            rec->parent = reinterpret_cast<HWND>(*newValue);
        return old;
    case GWLP_ID:
        old = rec->id;
        if (newValue)
            rec->id = *newValue;
        return old;
    case GWL_STYLE:
        // The cast through LONG sign-extends: a style of 0x80000000 comes back as a negative
        // LONG_PTR, and its low 32 bits are the style.
        old = static_cast<LONG>(rec->style);
        if (newValue)
            rec->style = static_cast<DWORD>(*newValue);
        return old;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(rec->exStyle);
        if (newValue)
            rec->exStyle = static_cast<DWORD>(*newValue);
        return old;
    case GWLP_USERDATA:
        old = rec->userData;
        if (newValue)
            rec->userData = *newValue;
        return old;
    default:
        SetLastError(kErrorInvalidIndex);
        return 0;
    }
}

} // namespace

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    return AccessWindowLong(hWnd, nIndex, sizeof(LONG_PTR), &dwNewLong);
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) { return AccessWindowLong(hWnd, nIndex, sizeof(LONG_PTR), nullptr); }

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    // Widened with its sign, so -1 stays -1. A LONG holds only the low half of a pointer;
    // pointer-sized values need SetWindowLongPtrA.
    LONG_PTR v = dwNewLong;
    return static_cast<LONG>(AccessWindowLong(hWnd, nIndex, sizeof(LONG), &v));
}

LONG GetWindowLongA(HWND hWnd, int nIndex)
{
    return static_cast<LONG>(AccessWindowLong(hWnd, nIndex, sizeof(LONG), nullptr));
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (!rec)
        return FALSE;
    // A private copy serves both the record and the observer, which runs after the unlock, when
    // another thread may already have changed rec->title.
    const std::string title = lpString != nullptr ? lpString : "";
    {
        std::lock_guard lock(TheRegistry().mutex);
        rec->title = title;
    }
    if (WindowObserver* observer = g_observer.load())
        observer->OnWindowTextChanged(hWnd, title.c_str());
    return TRUE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (!rec || lpString == nullptr || nMaxCount <= 0)
        return 0;
    std::lock_guard lock(TheRegistry().mutex);
    // One byte is kept for the terminator: a 5-byte title with nMaxCount 4 copies 3 bytes and
    // returns 3.
    size_t n = std::min(rec->title.size(), static_cast<size_t>(nMaxCount - 1));
    std::memcpy(lpString, rec->title.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    std::shared_ptr<WindowRecord> rec = FindWindowRecord(hWnd);
    if (!rec || lpClassName == nullptr || nMaxCount <= 0)
        return 0;
    // No lock is needed: the name is fixed at registration, and the record keeps its class alive.
    size_t n = std::min(rec->cls->name.size(), static_cast<size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, rec->cls->name.data(), n);
    lpClassName[n] = '\0';
    return static_cast<int>(n);
}

HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName)
{
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        // The map is ordered by handle and handles count upwards, so the oldest match wins.
        // Windows being destroyed are passed over.
        for (auto& [value, rec] : r.windows) {
            if (rec->destroying || (lpClassName != nullptr && !GbkEqualNoCase(rec->cls->name, lpClassName)))
                continue;
            if (lpWindowName == nullptr || GbkEqualNoCase(rec->title, lpWindowName))
                return rec->hwnd;
        }
    }
    // Other processes offer their windows by class only.
    RemoteWindowService* remote = g_remote.load();
    if (remote != nullptr && lpClassName != nullptr && !IsAtom(lpClassName) && lpWindowName == nullptr)
        return remote->FindClass(lpClassName);
    return nullptr;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (auto& [value, rec] : r.windows) {
        // Without the null test, a null hDlg would match top-level windows, whose parent is null.
        // The id is the hMenu argument of CreateWindowExA unless GWLP_ID changed it; only direct
        // children are seen.
        if (rec->parent == hDlg && hDlg != nullptr && rec->id == nIDDlgItem && !rec->destroying)
            return rec->hwnd;
    }
    return nullptr;
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    // The mutex is free again between the two calls, so an item destroyed in that gap gives FALSE.
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item != nullptr ? SetWindowTextA(item, lpString) : FALSE;
}
