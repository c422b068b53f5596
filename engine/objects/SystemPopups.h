#pragma once

#include "engine/core/ObjectEvent.h"

class GameObject;
class UIObject;

// The engine's own boards, built from ordinary objects through the calling object `self`
// (registered): the message popup, the system details board, the system note and the system
// board. UIObject's popup services are these.

// A centred message panel with the text wrapped in lines, optional buttons and countdown,
// fading in. The events may be null; they are copied.
void PopupMessage(UIObject& self, const char* text, const ObjectEvent* okEvent, const ObjectEvent* cancelEvent,
                  int32_t seconds);
// A centred 300 x 200 board with a snapshot of the engine's statistics, fading in.
void PopupSystemDetails(UIObject& self);
// Shows (with a live updater, once a second) or hides the note named "object_systemnote".
void PopupSystemNote(UIObject& self, BOOL show);
// Shows the board named "object-systemboard", with a new text when one is given; hides it
// `seconds` later when seconds > 0.
void PopupSystemBoard(UIObject& self, const char* text, int32_t seconds);
void PopupHideSystemBoard(UIObject& self);
// The system board, or null.
GameObject* PopupGetSystemBoard(UIObject& self);

// The names of the two boards that are found again by name.
constexpr const char* SYSTEM_NOTE_NAME = "object_systemnote";
constexpr const char* SYSTEM_BOARD_NAME = "object-systemboard";
