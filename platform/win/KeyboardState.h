#pragma once
// The key state of each thread as of the last input message it took from its queue: a
// handler reading it sees the keys as they were when its own message was made, however
// far the keyboard has gone on since.

#include "platform/win/Messages.h"
#include "platform/win/Thread.h"

// A key's state byte, here and in the display's live keyboard.
constexpr BYTE KEY_STATE_DOWN = 0x80;
constexpr BYTE KEY_STATE_TOGGLED = 0x01; // flipped by each press

// The byte of a key that goes down or up from old.
BYTE KeyStateAfter(BYTE old, bool down);

// The calling thread's byte for a virtual key. Keys and mouse buttons change as their messages are taken; WM_KILLFOCUS
// releases every key, since the releases then go elsewhere.
BYTE ThreadKeyState(int nVirtKey);

// Called as a message is removed from the calling thread's queue.
void NoteRetrievedMessage(const MSG& msg);
