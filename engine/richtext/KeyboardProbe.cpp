#include "engine/richtext/KeyboardProbe.h"

#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"

namespace {
bool (*g_probe)() = nullptr;
}

bool IsControlKeyDown()
{
    if (g_probe)
        return g_probe();
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

void SetControlKeyProbe(bool (*probe)()) { g_probe = probe; }
