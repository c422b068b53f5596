#pragma once
// The colour the skin's pictures and the scene's canvases mark transparent with.

#include "platform/win/Types.h"

constexpr COLORREF KEY_COLOR_MAGENTA = 0xFF00FF;
