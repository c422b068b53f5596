#pragma once

#include "tools/skingen/SkinOutput.h"

// Boards, dialog templates and the card table's boxes and icons.
void DrawBoards(SkinOutput& out);
