#pragma once

#include "engine/modules/resource/ResourceKey.h"

#include <string>

// Appends the category of `lowerExtension` (with its dot) to `title`: ".imge", ".sound",
// ".text", ".ini", ".vedio", ".script", ".flash" or ".http". Returns 1 then; an extension
// of no category is appended itself (also when empty) and gives 0.
int AppendResourceCategory(std::string& title, const char* lowerExtension);

// The category hash for an extension hash; an extension outside the table keeps its own.
DWORD LookupCategoryHash(DWORD extensionHash);

// The resource name of a path: its title (case kept) followed by the category of its
// lower-case extension. `lowerExtension` gets the extension when not null.
std::string MakeResourceName(const char* path, std::string* lowerExtension = nullptr);
