#pragma once

#include "tools/skingen/SkinOutput.h"

// The rules panel and its pages.
void DrawRules(SkinOutput& out);
