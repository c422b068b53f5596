#pragma once
// One lock for starting and stopping a library's process-wide state where the library does not
// guard it itself: SDL's subsystems, whose video the display thread starts while the UI thread
// may already start its audio.

#include <mutex>

std::mutex& LibraryStartLock();
