#pragma once
// Files that hold what they were given once the call returns, through a crash of the program
// or of the machine: the stand-in game server's stores. Paths are GBK, mapped by the path layer.

#include <string>

// Replaces the file whole: a temporary file beside it is written and synced, renamed over it,
// and the folder synced. A reader, or a crash meanwhile, finds the old file or the new one,
// never a part. false with the system's reason when a step fails; the old file then stays,
// unless only the folder's sync failed. A new file gets mode 0644; an existing one keeps its.
bool ReplaceFileDurably(const std::string& gbkPath, const std::string& bytes, std::string& error);
// Removes the file (a missing one is removed already) and syncs its folder; false with the
// system's reason when either fails.
bool RemoveFileDurably(const std::string& gbkPath, std::string& error);
