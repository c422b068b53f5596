#pragma once

#include "tools/skingen/SkinOutput.h"

// The side column's bars, lists, badges, scroll bars and splitter.
void DrawSideColumn(SkinOutput& out);
