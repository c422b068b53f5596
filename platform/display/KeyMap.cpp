/*
 * Turns SDL scancodes into Windows virtual-key codes. VirtualKeyOf computes letters, digits,
 * keypad digits and F1 to F12 from their offset within a run of consecutive scancodes, and looks
 * the other keys up in a table. SidedVirtualKeyOf searches a separate table that holds the
 * modifiers alone. The two do not call each other and share no changing state, so a caller that
 * needs both codes of a modifier asks both.
 */
#include "platform/display/KeyMap.h"

#include "platform/display/VirtualKeys.h"

#include <iterator>

namespace {

struct KeyPair {
    SDL_Scancode scancode;
    int vk;
};

// Scancodes may share a code here, as both Enter keys do, so a virtual key does not lead back to
// one scancode. The keys that VirtualKeyOf computes are left out.
constexpr KeyPair KEYS[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

constexpr KeyPair SIDED_KEYS[] = {
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT},  {SDL_SCANCODE_RSHIFT, VK_RSHIFT}, {SDL_SCANCODE_LCTRL, VK_LCONTROL},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL}, {SDL_SCANCODE_LALT, VK_LMENU},    {SDL_SCANCODE_RALT, VK_RMENU},
};

// The first match wins, so a scancode entered twice would keep its earlier code. 0 can stand for
// "not found" because no entry has it as its code.
int Lookup(const KeyPair* begin, const KeyPair* end, SDL_Scancode scancode)
{
    for (const KeyPair* pair = begin; pair != end; ++pair) {
        if (pair->scancode == scancode)
            return pair->vk;
    }
    return 0;
}

} // namespace

int VirtualKeyOf(SDL_Scancode scancode)
{
    // The Windows codes of the letters are their ASCII capitals: SDL_SCANCODE_C lies 2 past A and
    // gives 'A' + 2 = 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL numbers the digit row 1..9, 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    // The keypad runs 1..9, 0 as well, while VK_NUMPAD0 comes before VK_NUMPAD1, hence the + 1:
    // SDL_SCANCODE_KP_3 gives VK_NUMPAD0 + 1 + 2 = VK_NUMPAD3.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    if (scancode == SDL_SCANCODE_KP_0)
        return VK_NUMPAD0;
    // F13 and above lie outside this run and are not in the table either, so they end up as 0.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    return Lookup(std::begin(KEYS), std::end(KEYS), scancode);
}

int SidedVirtualKeyOf(SDL_Scancode scancode) { return Lookup(std::begin(SIDED_KEYS), std::end(SIDED_KEYS), scancode); }
