#pragma once

#include "tools/skingen/SkinOutput.h"

// The emoticons (animation and picker picture of each) and the face index.
void DrawFaces(SkinOutput& out);
