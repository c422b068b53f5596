#pragma once

#include "tools/skingen/SkinOutput.h"

// Frame pieces, table patterns, boards, bars, dialog templates, icons and the rule pages.
void DrawBoards(SkinOutput& out);
// The loose character pictures below the hall folder.
void DrawCharacterFiles(SkinOutput& out);
