#pragma once

#include "tools/skingen/SkinOutput.h"

// The files beside the packs: skin.ini, the wait dialog's bitmap and the advert background.
void DrawLooseFiles(SkinOutput& out);
