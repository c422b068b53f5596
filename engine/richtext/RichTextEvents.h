#pragma once

#include "platform/win/Types.h"

// Events of rich text between its parts and its owner.
constexpr DWORD EVENT_RICH_REDRAW = 80000002; // the box's delayed redraw
constexpr DWORD EVENT_RICH_COPY = 80000003;
constexpr DWORD EVENT_RICH_INLINE = 80000004;
constexpr DWORD EVENT_RICH_CLEAR = 80000005;
constexpr DWORD EVENT_RICH_OPEN_LINK_TEXT = 80000006; // param1: a RichElement of the box
// param1: a heap copy (new char[]) of the link's target or the button's data; the receiver
// frees it with delete[].
constexpr DWORD EVENT_OPEN_LINK = 80000007;
constexpr DWORD EVENT_RICH_TEXT = 80000008; // param1: heap text (new char[]) the box frees
constexpr DWORD EVENT_FIT_TO_VIEW = 1050;   // param1, param2: the view's width and height

class GameObject;

// A heap copy of a text as the events above carry it (never null; null reads as "").
char* CopyEventText(const char* text);
// Posts {target, eventId, heap copy of text, 0} from `sender`: a copy, because the element
// or object the text belongs to may be gone when the event arrives. Freed here when the
// post fails; 1 when posted.
DWORD PostTextEvent(GameObject& sender, DWORD targetId, DWORD eventId, const char* text);
