#include "platform/win/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/win/Gbk.h"

namespace {

struct MessageBoxState {
    std::mutex mutex;
    MessageBoxForm form;
    std::vector<RecordedMessageBox> recorded;
};

MessageBoxState& State()
{
    static MessageBoxState* state = new MessageBoxState; // boxes may come from exit-time guards
    return *state;
}

} // namespace

int MessageBoxDefaultAnswer(UINT uType)
{
    // The buttons of each box kind, left to right (0: no such button).
    static const int kButtons[][3] = {
        {IDOK, 0, 0},                 // MB_OK
        {IDOK, IDCANCEL, 0},          // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE}, // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},      // MB_YESNOCANCEL
        {IDYES, IDNO, 0},             // MB_YESNO
        {IDRETRY, IDCANCEL, 0},       // MB_RETRYCANCEL
    };
    UINT kind = uType & MB_TYPEMASK;
    if (kind >= sizeof kButtons / sizeof kButtons[0])
        kind = 0;
    UINT button = (uType & MB_DEFMASK) >> 8;
    if (button > 2 || kButtons[kind][button] == 0)
        button = 0; // a default past the last button falls back to the first
    return kButtons[kind][button];
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    const char* text = lpText != nullptr ? lpText : "";
    const char* caption = lpCaption != nullptr ? lpCaption : "Error";
    std::fprintf(stderr, "MessageBox [%s] %s\n", GbkToUtf8Lossy(caption).c_str(), GbkToUtf8Lossy(text).c_str());
    MessageBoxForm form;
    {
        MessageBoxState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.form) {
            int answer = MessageBoxDefaultAnswer(uType);
            s.recorded.push_back(RecordedMessageBox{text, caption, uType, answer});
            return answer;
        }
        form = s.form;
    }
    return form(hWnd, text, caption, uType); // may block: never under the lock
}

MessageBoxForm SetMessageBoxForm(MessageBoxForm form)
{
    MessageBoxState& s = State();
    std::lock_guard lock(s.mutex);
    std::swap(s.form, form);
    return form;
}

std::vector<RecordedMessageBox> TakeRecordedMessageBoxes()
{
    MessageBoxState& s = State();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.recorded, {});
}
