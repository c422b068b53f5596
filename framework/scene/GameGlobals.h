#pragma once
// The running application's game data and scene, for code that has no pointer to them.
// Each is null while there is no application or it has none.

class CGameData;
class EventQueue;
class WindowObject;

CGameData* GetGameData();
// The root scene of the main window.
WindowObject* GetGameFrame();
// The scene's serialiser of the match end and result events (match rooms only).
EventQueue* GetGameFrameEventQueue();
