#pragma once

#include "tools/skingen/SkinOutput.h"

// The character pictures as skin images ("Character<id>Type<kind>").
void DrawCharacters(SkinOutput& out);
// The same pictures as loose files below the hall folder's Share/Image/Character/<id>/.
void DrawCharacterFiles(SkinOutput& out);
