#include "platform/display/Clipboard.h"

#include "platform/display/DisplayLoop.h"
#include "platform/display/DisplayThread.h"
#include "platform/display/TextCodec.h"
#include "platform/win/Gbk.h"
#include "platform/win/Thread.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

struct ClipboardState {
    std::mutex mutex;
    DWORD openThread = 0;
    HGLOBAL held = nullptr; // the block last set or read
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

bool IsOpenHere()
{
    std::lock_guard lock(State().mutex);
    return State().openThread != 0 && State().openThread == GetCurrentThreadId();
}

void Hold(HGLOBAL block)
{
    HGLOBAL previous;
    {
        std::lock_guard lock(State().mutex);
        previous = State().held;
        State().held = block;
    }
    if (previous && previous != block)
        GlobalFree(previous);
}

std::string WithoutCarriageReturns(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

std::string WithCarriageReturns(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

bool PutText(const std::string& utf8)
{
    bool ok = false;
    CallOnDisplay([&] { ok = SDL_SetClipboardText(utf8.c_str()) == 0; });
    return ok;
}

} // namespace

BOOL OpenClipboard(HWND)
{
    if (!IsDisplayRunning())
        return FALSE;
    std::lock_guard lock(State().mutex);
    DWORD self = GetCurrentThreadId();
    if (State().openThread != 0 && State().openThread != self)
        return FALSE;
    State().openThread = self;
    return TRUE;
}

BOOL CloseClipboard()
{
    std::lock_guard lock(State().mutex);
    if (State().openThread == 0 || State().openThread != GetCurrentThreadId())
        return FALSE;
    State().openThread = 0;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!IsOpenHere() || !PutText(""))
        return FALSE;
    Hold(nullptr);
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    if (uFormat != CF_TEXT || !IsOpenHere())
        return nullptr;
    auto* bytes = static_cast<const char*>(GlobalLock(hMem));
    if (!bytes)
        return nullptr;
    std::string_view gbk(bytes, strnlen(bytes, GlobalSize(hMem)));
    std::string utf8 = GbkToUtf8Lossy(WithoutCarriageReturns(gbk));
    GlobalUnlock(hMem);
    if (!PutText(utf8))
        return nullptr;
    Hold(hMem);
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (uFormat != CF_TEXT || !IsOpenHere())
        return nullptr;
    std::string utf8;
    bool any = false;
    CallOnDisplay([&] {
        if (!SDL_HasClipboardText())
            return;
        if (char* text = SDL_GetClipboardText()) {
            utf8 = text;
            any = !utf8.empty();
            SDL_free(text);
        }
    });
    if (!any)
        return nullptr;
    std::string gbk = WithCarriageReturns(Utf8ToGbkReplacing(utf8));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, gbk.size() + 1);
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), gbk.data(), gbk.size());
    GlobalUnlock(block);
    Hold(block);
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (format != CF_TEXT)
        return FALSE;
    bool any = false;
    CallOnDisplay([&] { any = SDL_HasClipboardText(); });
    return any ? TRUE : FALSE;
}
