#pragma once
// The engine events that the game frame scene answers (CGameFrame::OnEvent). Buttons, boards
// and boxes carry them with the scene as their target.

#include "framework/protocol/SideColumnEvents.h"
#include "platform/win/Types.h"

constexpr DWORD EVENT_MATCH_BEGIN_ENDED = 80000006;
constexpr DWORD EVENT_ELIMINATION_TIMEOUT = 80000024;
// From the scene's event queue; data: a heap copy of the body (new BYTE[]) that the scene
// frees, extra: its length.
constexpr DWORD EVENT_MATCH_RANKING_QUEUED = 80000027;
constexpr DWORD EVENT_MATCH_RESULT_QUEUED = 80000029;
// data: the typed reason, a heap text (new char[]) that the scene frees.
constexpr DWORD EVENT_FORCE_QUIT_REQUEST = 80000008;
constexpr DWORD EVENT_FORCE_QUIT_CANCEL = 80000009;
// data: the asker's user id; extra: 1 agree, 0 refuse.
constexpr DWORD EVENT_LEAVE_ANSWER = 80000010;
constexpr DWORD EVENT_SIGN_UP = 80000039;
constexpr DWORD EVENT_GIVE_UP = 80000040;
constexpr DWORD EVENT_DETAIL_SHOP = 80000041;
constexpr DWORD EVENT_DETAIL_INFO = 80000042;
constexpr DWORD EVENT_MATCH_COUNTDOWN = 80000045;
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
constexpr DWORD EVENT_CLAIM_AWARD = 80000099;
constexpr DWORD EVENT_AWARD_EXCHANGE = 80000100;

// What the scene tells its children.
// To MainGame: the card table opens its settings board.
constexpr DWORD EVENT_OPEN_SETTINGS = 80000084;
// To MainGame: an elimination round begins.
constexpr DWORD EVENT_ELIMINATION_ROUND = 80000002;
// To MainGame: the table was arranged anew.
constexpr DWORD EVENT_TABLE_ARRANGED = 80000003;
// To both, the table changes (data: the player record where there is one, extra: its length);
// the seat changes themselves are in SideColumnEvents.h.
constexpr DWORD EVENT_ENTER_REPLY_1 = 80000011;
constexpr DWORD EVENT_ENTER_REPLY_2 = 80000012;
constexpr DWORD EVENT_ENTER_REPLY_3 = 80000013;
// To MainGame, around a match result.
constexpr DWORD EVENT_MATCH_RESULT_SHOWN = 80000052;
constexpr DWORD EVENT_MATCH_RESULT_COMING = 80000053;
