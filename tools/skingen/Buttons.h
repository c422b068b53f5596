#pragma once

#include "tools/skingen/SkinOutput.h"

// Every button strip of the skin.
void DrawButtons(SkinOutput& out);
