#pragma once

#include "tools/skingen/SkinOutput.h"

// The animations: waiting notes, match start and end, status marks, the alert clock.
void DrawAnimations(SkinOutput& out);
