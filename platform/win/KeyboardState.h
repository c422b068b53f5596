#pragma once
// The key state of each thread as of the last input message it took from its queue: a
// handler reading it sees the keys as they were when its own message was made, however
// far the keyboard has gone on since.

#include "platform/win/Messages.h"
#include "platform/win/Thread.h"

// The calling thread's byte for a virtual key: 0x80 down, 0x01 toggled (flipped by each
// press). Keys and mouse buttons change as their messages are taken; WM_KILLFOCUS releases
// every key, since the releases then go elsewhere.
BYTE ThreadKeyState(int nVirtKey);

// Called as a message is removed from the calling thread's queue.
void NoteRetrievedMessage(const MSG& msg);
