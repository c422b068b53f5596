#pragma once

#include "tools/skingen/SkinOutput.h"

// The frame window's pieces, the baize tile, the halo and the table corners.
void DrawTablePictures(SkinOutput& out);
