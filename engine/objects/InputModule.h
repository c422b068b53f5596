#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/ObjectEvent.h"
#include "engine/modules/ModuleMessages.h"
#include "engine/modules/input/InputState.h"
#include "engine/util/MemPool.h"

#include <vector>

class GameObject;
class ObjectModule;

// InputState::dwFlags bits.
constexpr DWORD INPUT_FLAG_LEFT_HELD = 0x10;
constexpr DWORD INPUT_FLAG_RIGHT_HELD = 0x20;
constexpr DWORD INPUT_FLAG_HOVER_SENT = 0x10000;
constexpr DWORD INPUT_FLAG_MIDDLE_HELD = 0x80000;
constexpr DWORD INPUT_FLAG_KEY_HELD = 0x100000;

constexpr DWORD INPUT_HOVER_DELAY = 500;  // ms without a mouse message before EVENT_HOVER
constexpr DWORD INPUT_DOUBLE_CLICK = 500; // ms between the presses of a double click

// The engine module (1005) that turns the engine window's mouse and keyboard messages into
// input events for engine objects. It keeps the mouse and key state, the hovered object
// (under the mouse) and the focus object (keyboard), measures hovers and double clicks,
// honours a modal object and an input listener, and sets the cursor. An object receives an
// input event only through its bindings: each binding of the event becomes one ObjectEvent
// posted to the object module, delivered at its next update and handed back with 1044.
// Objects are known by id only; one that vanished is dropped at the next check. UI thread only.
class InputModule : public EngineModule, public InputStateSource {
public:
    InputModule();
    ~InputModule() override;

    //---- Module interface ----

    // Creates the record and state pools and sets the interval to 100 ms; 1.
    int Load() override;
    // Drops both pools (records still in flight are forgotten).
    void Unload() override;
    // Messages, the hover timer, lazy checks of the hovered and focus objects, and the
    // mouse entering or leaving the engine window.
    void Update() override;
    DWORD GetId() override { return MODULE_ID_INPUT; }
    const char* GetName() override { return "InputModule"; }
    // 1044, 1045 and 1046; the result is always 1.
    int OnMessage(DWORD message, EngineParam p1, EngineParam p2) override;
    DWORD GetQueueLimit() override { return 1024; }

    //---- Window messages, in slot order ----
    // Points are client coordinates, flags the messages' key-state flags. While input is
    // disabled they return at once, except OnKillFocus and the first-press event of
    // OnLButtonDown.

    virtual void OnMouseMove(LONG x, LONG y, DWORD flags);
    // The low 16 bits of delta are the signed wheel turn. 0, as WM_MOUSEWHEEL answers.
    virtual LRESULT OnMouseWheel(LONG x, LONG y, DWORD delta, DWORD flags);
    // A second press within INPUT_DOUBLE_CLICK ms (on the module's update clock) at the
    // same point is a double click. Moves the focus to the hovered object.
    virtual void OnLButtonDown(LONG x, LONG y, DWORD flags);
    virtual void OnLButtonUp(LONG x, LONG y, DWORD flags);
    virtual void OnLButtonDblClk(LONG x, LONG y, DWORD flags);
    virtual void OnRButtonDown(LONG x, LONG y, DWORD flags);
    virtual void OnRButtonUp(LONG x, LONG y, DWORD flags);
    virtual void OnMButtonDown(LONG x, LONG y, DWORD flags);
    virtual void OnMButtonUp(LONG x, LONG y, DWORD flags);
    virtual void OnKeyDown(DWORD key, DWORD repeat, DWORD flags);
    virtual void OnKeyUp(DWORD key, DWORD repeat, DWORD flags);
    // One GBK byte at a time: a lead byte (0x81 to 0xFE) waits for its trail byte and the
    // pair is one EVENT_CHAR; control characters and DEL raise nothing.
    virtual void OnChar(DWORD code, DWORD repeat, DWORD flags);
    // Releases buttons, hover and focus, shows the system cursor and zeroes the state
    // (a pending lead byte too).
    virtual void OnKillFocus();

    //---- Hover, position and records ----

    // GameObject::HitTest of that object at a view point; 0 for id 0 or a missing object.
    virtual BOOL IsPointOnObject(LONG x, LONG y, DWORD id);
    // Whether the object may become hovered: always without a modal object, else only the
    // modal object and its descendants. A modal object that is gone, hidden or disabled is
    // cleared.
    virtual BOOL AcceptsInput(DWORD id);
    // Follows the object under a view point: leave and enter events, no change while a
    // button is held.
    virtual void TrackHover(LONG x, LONG y);
    // Converts a client point to view coordinates in place and stores it with its change;
    // restarts the hover time, and ends a hover when the mouse moved.
    virtual void UpdatePosition(POINT* point);
    // Takes back a record posted with 1020 and the state copy it carries.
    virtual void ReleaseEventRecord(ObjectEvent* record);
    // The mouse-move handling again at the current position.
    virtual void RefreshHover();
    // The hovered object gets EVENT_MOUSE_LEAVE and nothing is hovered.
    virtual void ClearHover();
    // The object named "object_cursor" gets EVENT_SET_CURSOR at once; without it the
    // default cursor is set. Nothing while the cursor is hidden.
    virtual void UpdateCursor();

    //---- Settings, called by UIObject ----

    virtual void SetHoverDelay(DWORD ms);
    // 0 clears it.
    virtual void SetModalObject(DWORD id);
    // Returns the previous listener id.
    virtual DWORD SetInputListener(DWORD id);
    // The object or its nearest owner that takes the focus gets it (flag 0x200 and
    // EVENT_FOCUS_GAINED); the old one loses it. The previous focus id, or 0 when nothing
    // changed.
    virtual DWORD SetFocusObject(DWORD id);
    // The cursor shown over the window when no "object_cursor" exists (not owned).
    virtual void SetCursorHandle(HCURSOR cursor);
    virtual void SetCursorVisible(BOOL on);
    // AddEventBinding / UnbindEvent on the listener; nothing without one.
    virtual void AddListenerBinding(DWORD eventId, const ObjectEvent& binding);
    virtual void RemoveListenerBinding(DWORD eventId);
    // A bindable input event becomes one posted record per binding of the object (1 when
    // it had one); any other event is posted to the object as it stands (1). 0 for id 0, a
    // missing object or no object module.
    virtual int PostInputEvent(DWORD eventId, DWORD objectId);

    //---- Plain members ----

    void GetInputState(InputState* out) const { *out = m_state; }
    const InputState* FindStateCopy(EngineParam word) const override;
    BOOL IsInputEnabled() const { return m_bEnabled; }
    DWORD GetModalObject() const { return m_dwModalId; }
    DWORD GetInputListener() const { return m_dwListenerId; }
    // Records and state copies posted and not yet handed back.
    size_t GetRecordsInFlight() const { return m_liveRecords.size(); }

private:
    ObjectModule* GetObjectModule();
    GameObject* FindObject(DWORD id);
    // Raises the event to the listener and then to the object.
    void RaiseToListenerAnd(DWORD eventId, DWORD objectId);
    // False while input is off. Else `point` is the mouse message's client point in view
    // coordinates, now the module's position (UpdatePosition).
    bool TakeMousePoint(LONG x, LONG y, POINT& point);
    // Records in the state whether Control is down as of the key message being handled.
    void NoteControlKey();
    // A right or middle press at the message's point: its held flag on, a new hover due, the
    // event raised to the listener and the hovered object; nothing while input is off.
    void PressButton(LONG x, LONG y, DWORD heldFlag, DWORD eventId);
    // A release at the message's point: TakeMousePoint, then the button's held flag off and a
    // new hover due.
    bool TakeRelease(LONG x, LONG y, DWORD heldFlag, POINT& point);
    // A key pressed (bDown) or released: its word of the state, the held flag, the repeat
    // count, and the event raised to the listener and the focused object.
    void TakeKey(DWORD key, DWORD repeat, DWORD flags, bool bDown);
    // A left or right release: the up event and a release to the listener and the hovered
    // object, and the click as well when the point is still on that object.
    void PostRelease(const POINT& point, DWORD upEvent, DWORD clickEvent);
    // Shown, enabled and taking input.
    static bool IsLive(GameObject* object);
    // Calls the platform's show-cursor until the count is at least 0 (show) or below it.
    static void DriveShowCount(BOOL show);
    // Takes `block` out of `live`; false when it is not there.
    static bool TakeLive(std::vector<const void*>& live, const void* block);
    // Posts one record (1020) with a state copy in param2 when param2 is 0.
    void PostRecord(ObjectEvent words);
    // The mouse-move handling at a view point: drags, or the listener's move and hover tracking.
    void HandleMove(LONG x, LONG y);
    // EVENT_WINDOW_ENTER / EVENT_WINDOW_LEAVE from the pointer and the main window's rectangle.
    void PollWindowEnterLeave();
    void ResetState();

    // What the hover check's hit test depends on.
    struct HoverInputs {
        LONG x;
        LONG y;
        DWORD dwHoverId;
        DWORD dwModalId;
        uint64_t qwSceneChanges;
        bool operator==(const HoverInputs&) const = default;
    };

    InputState m_state{};
    BYTE m_leadByte = 0;
    MemPool m_recordPool;
    MemPool m_statePool;
    bool m_bPoolsReady = false;
    // The records and state copies handed out and not yet back: few at a time, and kept in
    // vectors that stop growing, so that an event allocates nothing outside the pools.
    std::vector<const void*> m_liveRecords;
    std::vector<const void*> m_liveStates;
    DWORD m_dwListenerId = 0;
    DWORD m_dwHoverDelay = INPUT_HOVER_DELAY;
    DWORD m_dwHoverTime = 0;
    DWORD m_dwLastPressTime = 0;
    bool m_bPressArmed = false; // a press waits for its double click
    POINT m_ptLastPress{};
    DWORD m_dwDoubleClickTime = INPUT_DOUBLE_CLICK;
    DWORD m_dwPrevUpdate = 0;
    bool m_bHasPrevUpdate = false;
    HCURSOR m_hDefaultCursor = nullptr;
    BOOL m_bCursorVisible = TRUE;
    bool m_bMouseInside = false;
    bool m_bFirstPressSent = false;
    BOOL m_bEnabled = TRUE;
    DWORD m_dwModalId = 0;
    HoverInputs m_lastHoverInputs{};
    bool m_bHoverChecked = false;
};
