#pragma once

// Whether the Control key is down (GetKeyState's high bit), as the rich text's Ctrl+C and
// Ctrl+V read it. Tests replace the probe; null restores GetKeyState.
bool IsControlKeyDown();
void SetControlKeyProbe(bool (*probe)());
