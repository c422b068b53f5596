/*
 * Shows Win32 message boxes through SDL and returns the Win32 id of the button pressed.
 * InstallMessageBoxForm puts OnScreenMessageBox in place of the current form and keeps that one
 * for RemoveMessageBoxForm to restore. For each box, OnScreenMessageBox converts the GBK texts on
 * the calling thread and passes them to ShowBox on the display thread, which picks the buttons and
 * icon from the type bits.
 */
#include "platform/display/DisplayServices.h"
#include "platform/display/DisplayThread.h"
#include "platform/display/WindowHost.h"
#include "platform/win/Gbk.h"
#include "platform/win/MessageBox.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

struct Button {
    int answer;
    const char8_t* label;
};

struct ButtonSet {
    UINT type;
    Button buttons[3];
    int count;
};

constexpr Button OK{IDOK, u8"确定"};
constexpr Button CANCEL{IDCANCEL, u8"取消"};
constexpr Button ABORT{IDABORT, u8"中止"};
constexpr Button RETRY{IDRETRY, u8"重试"};
constexpr Button IGNORE{IDIGNORE, u8"忽略"};
constexpr Button YES{IDYES, u8"是"};
constexpr Button NO{IDNO, u8"否"};

constexpr ButtonSet BUTTON_SETS[] = {
    {MB_OK, {OK}, 1},
    {MB_OKCANCEL, {OK, CANCEL}, 2},
    {MB_ABORTRETRYIGNORE, {ABORT, RETRY, IGNORE}, 3},
    {MB_YESNOCANCEL, {YES, NO, CANCEL}, 3},
    {MB_YESNO, {YES, NO}, 2},
    {MB_RETRYCANCEL, {RETRY, CANCEL}, 2},
};

Uint32 IconFlags(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
        return SDL_MESSAGEBOX_WARNING;
    // SDL has no question icon, so a question shares the information one.
    case MB_ICONQUESTION:
    case MB_ICONASTERISK:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

// Display thread: shows the box and waits for the answer.
int ShowBox(HWND hWnd, const std::string& text, const std::string& caption, UINT type)
{
    // A type that no entry matches keeps this first set, a lone OK button.
    const ButtonSet* set = &BUTTON_SETS[0];
    for (const ButtonSet& candidate : BUTTON_SETS) {
        if (candidate.type == (type & MB_TYPEMASK))
            set = &candidate;
    }
    // MB_DEFBUTTON1, 2 and 3 are 0x000, 0x100 and 0x200, so the shift yields an index from 0. One
    // beyond the set goes back to the first button: MB_DEFBUTTON3 with MB_YESNO gives 2, and 2 >=
    // 2.
    int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (defaultIndex >= set->count)
        defaultIndex = 0;
    SDL_MessageBoxButtonData buttons[3] = {};
    bool hasCancel = false;
    for (int i = 0; i < set->count; ++i) {
        buttons[i].buttonid = set->buttons[i].answer;
        buttons[i].text = reinterpret_cast<const char*>(set->buttons[i].label);
        if (i == defaultIndex)
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape answers IDCANCEL where the set has it. MB_YESNO and MB_ABORTRETRYIGNORE do not,
        // so none of their buttons gets the Escape flag.
        if (set->buttons[i].answer == IDCANCEL) {
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            hasCancel = true;
        }
    }
    // A box with a single OK button closes with Escape too.
    if (!hasCancel && set->count == 1)
        buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // The box has no parent when hWnd is null or unknown, or when its SDL window could not be
    // made.
    HostedWindow* owner = hWnd ? FindOnDisplay(hWnd) : nullptr;
    SDL_MessageBoxData data{};
    data.flags = IconFlags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = owner ? owner->window : nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = set->count;
    data.buttons = buttons;
    int answer = 0;
    // SDL gives -1 when the box closes without a button. The ids in the sets are all positive, so
    // 0 or less means that nothing was chosen.
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0)
        return MessageBoxDefaultAnswer(type);
    return answer;
}

int OnScreenMessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    std::string text = GbkToUtf8Lossy(lpText ? lpText : "");
    std::string caption = lpCaption ? GbkToUtf8Lossy(lpCaption) : std::string("Error");
    // Set first, so that there is a valid answer even if ShowBox does not run.
    int answer = MessageBoxDefaultAnswer(uType);
    CallOnDisplay([&] { answer = ShowBox(hWnd, text, caption, uType); });
    return answer;
}

MessageBoxForm g_previous;
bool g_installed = false;

} // namespace

void InstallMessageBoxForm()
{
    // Headless runs keep the recorded form: nothing may wait for a click there. The form goes
    // in before the video is up, so the driver asked for tells.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && std::strcmp(driver, "dummy") == 0)
        return;
    g_previous = SetMessageBoxForm(OnScreenMessageBox);
    g_installed = true;
}

void RemoveMessageBoxForm()
{
    // Without an install g_previous is null, and setting it would displace the form in use.
    if (!g_installed)
        return;
    SetMessageBoxForm(g_previous);
    g_previous = nullptr;
    g_installed = false;
}
