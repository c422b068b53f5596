#pragma once
// The engine events that the game frame scene answers (CGameFrame::OnEvent). Buttons, boards
// and boxes carry them with the scene as their target.

#include "platform/win/Types.h"

constexpr DWORD EVENT_MATCH_BEGIN_ENDED = 80000006;
// data: the typed reason, a heap text (new char[]) that the scene frees.
constexpr DWORD EVENT_FORCE_QUIT_REQUEST = 80000008;
constexpr DWORD EVENT_FORCE_QUIT_CANCEL = 80000009;
// data: the asker's user id; extra: 1 agree, 0 refuse.
constexpr DWORD EVENT_LEAVE_ANSWER = 80000010;
constexpr DWORD EVENT_SIGN_UP = 80000039;
constexpr DWORD EVENT_GIVE_UP = 80000040;
constexpr DWORD EVENT_DETAIL_SHOP = 80000041;
constexpr DWORD EVENT_DETAIL_INFO = 80000042;
// data: the player's user id; extra: the engine's mouse input record.
constexpr DWORD EVENT_PLAYER_BOARD_LDOWN = 80000047;
constexpr DWORD EVENT_PLAYER_BOARD_RDOWN = 80000048;
constexpr DWORD EVENT_DETAIL_ENTER = 80000049;
// extra: the engine's mouse input record.
constexpr DWORD EVENT_DETAIL_LEAVE = 80000050;
constexpr DWORD EVENT_DETAIL_CLOSE = 80000051;
constexpr DWORD EVENT_SETTINGS_BUTTON = 80000086;
constexpr DWORD EVENT_HELP_BUTTON = 80000087;
constexpr DWORD EVENT_SHOP_BUTTON = 80000088;
constexpr DWORD EVENT_CLOSE_BUTTON = 80000089;
// The quit through the server: leave request, hall, communication thread, close.
constexpr DWORD EVENT_SCENE_QUIT = 80000090;
// WM_CLOSE to the main window.
constexpr DWORD EVENT_SCENE_CLOSE = 80000091;
constexpr DWORD EVENT_TITLE_HOVER = 80000092;
constexpr DWORD EVENT_TITLE_HOVER_END = 80000093;
constexpr DWORD EVENT_MAXIMIZE_BUTTON = 80000094;
constexpr DWORD EVENT_MINIMIZE_BUTTON = 80000095;
constexpr DWORD EVENT_TITLE_DRAG = 80000096;
// extra: the engine's mouse input record (client pixels).
constexpr DWORD EVENT_TITLE_DRAG_BEGIN = 80000097;
constexpr DWORD EVENT_TITLE_DRAG_END = 80000098;
// To MainGame: the card table opens its settings board.
constexpr DWORD EVENT_OPEN_SETTINGS = 80000084;
