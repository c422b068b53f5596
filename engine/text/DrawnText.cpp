/*
 * Keeps the program's one watcher pointer, null until a watcher is set.
 */
#include "engine/text/DrawnText.h"

namespace {

DrawnTextWatcher* g_pWatcher = nullptr;

} // namespace

DrawnTextWatcher* GetDrawnTextWatcher() { return g_pWatcher; }

void SetDrawnTextWatcher(DrawnTextWatcher* pWatcher) { g_pWatcher = pWatcher; }
