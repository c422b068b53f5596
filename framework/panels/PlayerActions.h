#pragma once
// What the side column's player lists do for a chosen player: copy the name to the
// clipboard and call the player to the table.

#include <string>

// The name as CF_TEXT through the main window; nothing when the clipboard cannot be opened.
void CopyPlayerName(const std::string& name);
// The call-player request for a seated player outside random-table rooms, then the call
// announced locally as the sink's call-player line; false when the player may not be called.
bool CallSeatedPlayer(int nUserID);
