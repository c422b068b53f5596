#pragma once
// The default skin of the build tree, read the way the client reads it.

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/resource/ResourceModule.h"

#include <string>
#include <vector>

// The build's skins folder with a trailing separator.
std::string DefaultSkinFolder();
// The six packs, in the card table's loading order (GBK file names).
const std::vector<std::string>& DefaultSkinPacks();
// Loads every pack into the module; the number of packs that loaded.
int LoadDefaultSkin(ResourceModule& resources);

// Decodes the image resource `name` (GBK, without category) as the painter would; false
// when it is missing or does not decode. `out` owns its buffers (FreeImageRecord).
bool DecodeSkinImage(ResourceModule& resources, const std::string& name, ImageRecord* out);
