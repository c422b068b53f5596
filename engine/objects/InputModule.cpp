/*
 * Turns mouse, key and character messages of the window into events queued for the object module.
 * The handlers update one shared input state and then call PostInputEvent, which looks up the
 * object's bindings and queues pooled records, with a copy of that state where param2 is 0.
 * Records come back through INPUT_MSG_RELEASE_RECORD, and the live lists decide whether a pointer
 * may still be freed or read. Update covers what needs no mouse or key message: hover timing, hit
 * tests after scene changes, taking focus from hidden or disabled objects, and window enter and
 * leave.
 */
#include "engine/objects/InputModule.h"

#include "engine/core/GameCore.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectModule.h"
#include "platform/display/Cursor.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/Input.h"

#include <algorithm>

namespace {

constexpr DWORD kItemsPerChunk = 64;
// The lead byte range of GBK; OnChar holds back a byte in this range until its trail byte comes.
constexpr BYTE kFirstLeadByte = 0x81;
constexpr BYTE kLastLeadByte = 0xFE;
constexpr BYTE kDelete = 0x7F;

} // namespace

// The arrow is a shared system cursor, so the destructor has nothing to free for it.
InputModule::InputModule() : m_hDefaultCursor(LoadCursorA(nullptr, IDC_ARROW)) {}

InputModule::~InputModule() = default;

//---- Module interface ----

int InputModule::Load()
{
    m_recordPool.Init(sizeof(ObjectEvent), kItemsPerChunk);
    m_statePool.Init(sizeof(InputState), kItemsPerChunk);
    m_bPoolsReady = true;
    SetInterval(100);
    return 1;
}

void InputModule::Unload()
{
    for (MemPool* pool : {&m_recordPool, &m_statePool}) {
        pool->Reset();
        pool->Destroy();
    }
    // Emptied along with the pools, so that a release message arriving later finds no match and
    // does not touch freed memory.
    m_liveRecords.clear();
    m_liveStates.clear();
    // From here on PostRecord drops events instead of allocating.
    m_bPoolsReady = false;
}

int InputModule::OnMessage(DWORD message, EngineParam p1, EngineParam)
{
    switch (message) {
    case INPUT_MSG_RELEASE_RECORD:
        ReleaseEventRecord(ParamPtr<ObjectEvent>(p1));
        break;
    // Enabling and disabling affects the mouse, key and character handlers; Update and OnKillFocus
    // run regardless.
    case INPUT_MSG_ENABLE:
        m_bEnabled = TRUE;
        break;
    case INPUT_MSG_DISABLE:
        m_bEnabled = FALSE;
        break;
    default:
        break;
    }
    return 1;
}

void InputModule::Update()
{
    DrainMessages();

    // Hover time adds up between updates, and UpdatePosition sets it back to 0. The first update
    // has no earlier tick to measure from. With a delay of 500 ms and updates 200 ms apart, the
    // third step reaches 600 and raises EVENT_HOVER.
    const DWORD now = GetLastTick();
    if (m_bHasPrevUpdate)
        m_dwHoverTime += now - m_dwPrevUpdate;
    // The flag limits this to one event per rest of the pointer; movement or a button message
    // clears it.
    if (m_dwHoverTime >= m_dwHoverDelay && !(m_state.dwFlags & INPUT_FLAG_HOVER_SENT)) {
        RaiseToListenerAnd(EVENT_HOVER, m_state.dwHoverId);
        m_state.dwFlags |= INPUT_FLAG_HOVER_SENT;
    }
    m_dwPrevUpdate = now;
    m_bHasPrevUpdate = true;

    if (ObjectModule* objects = GetObjectModule()) {
        // A hit test finds what the last one found while neither the pointer nor the scene
        // changed: an idle table's frames skip it.
        const HoverInputs inputs{m_state.x, m_state.y, m_state.dwHoverId, m_dwModalId, objects->GetSceneChangeCount()};
        const bool changed = !m_bHoverChecked || !(inputs == m_lastHoverInputs);
        // During a left drag the hovered object is kept. The remembered inputs stay untouched
        // meanwhile, so a change made during the drag is still noticed after the release.
        if (!(m_state.dwFlags & INPUT_FLAG_LEFT_HELD) && changed) {
            GameObject* hit = objects->HitTest(m_state.x, m_state.y);
            // A hovered object that a modal object now shuts out is left as well.
            if (m_state.dwHoverId) {
                if (!IsLive(hit) || hit->GetId() != m_state.dwHoverId || !AcceptsInput(m_state.dwHoverId))
                    RefreshHover();
            } else if (IsLive(hit)) {
                RefreshHover();
            }
            // Built anew rather than copied from inputs, since the refresh may have changed the
            // hovered id and AcceptsInput may have dropped the modal id; old values would force
            // another hit test next time.
            m_lastHoverInputs =
                HoverInputs{m_state.x, m_state.y, m_state.dwHoverId, m_dwModalId, objects->GetSceneChangeCount()};
            m_bHoverChecked = true;
        }
        // The focused object may have been deleted, hidden or disabled since it got the focus.
        if (m_state.dwFocusId && !IsLive(FindObject(m_state.dwFocusId)))
            SetFocusObject(0);
    }
    PollWindowEnterLeave();
}

//---- Window messages ----

void InputModule::OnMouseMove(LONG x, LONG y, DWORD)
{
    POINT point;
    if (!TakeMousePoint(x, y, point))
        return;
    HandleMove(point.x, point.y);
}

LRESULT InputModule::OnMouseWheel(LONG x, LONG y, DWORD delta, DWORD)
{
    POINT point;
    if (!TakeMousePoint(x, y, point))
        return 0;
    // The low word is signed: 0xFF88 reads as -120, a turn towards the user. The amount is not
    // used, just its sign.
    const SHORT turn = static_cast<SHORT>(LOWORD(delta));
    if (turn > 0)
        RaiseToListenerAnd(EVENT_WHEEL_AWAY, m_state.dwFocusId);
    else if (turn < 0)
        RaiseToListenerAnd(EVENT_WHEEL_TOWARDS, m_state.dwFocusId);
    return 0;
}

void InputModule::OnLButtonDown(LONG x, LONG y, DWORD)
{
    // Sent before TakeMousePoint, so a press while the module is disabled also uses it up.
    // ResetState arms it again.
    if (!m_bFirstPressSent) {
        RaiseToListenerAnd(EVENT_FIRST_PRESS, m_state.dwHoverId);
        m_bFirstPressSent = true;
    }
    POINT point;
    if (!TakeMousePoint(x, y, point))
        return;
    m_state.dwFlags |= INPUT_FLAG_LEFT_HELD;
    m_state.dwFlags &= ~INPUT_FLAG_HOVER_SENT;

    const DWORD now = GetLastTick();
    const bool samePoint = point.x == m_ptLastPress.x && point.y == m_ptLastPress.y;
    // A second press counts as a double click when it comes soon enough at exactly the same point.
    // Disarming makes the third press a plain one: with a limit of 500 ms, presses at 0, 200 and
    // 400 give down, double click, down.
    if (m_bPressArmed && now - m_dwLastPressTime < m_dwDoubleClickTime && samePoint) {
        m_bPressArmed = false;
        for (DWORD id : {m_dwListenerId, m_state.dwHoverId}) {
            // An object with no binding for the double click gets a normal press instead, so fast
            // clicking loses no presses on it.
            if (!PostInputEvent(EVENT_LDOUBLE_CLICK, id))
                PostInputEvent(EVENT_LBUTTON_DOWN, id);
        }
    } else {
        m_bPressArmed = true;
        m_dwLastPressTime = now;
        m_ptLastPress = point;
        RaiseToListenerAnd(EVENT_LBUTTON_DOWN, m_state.dwHoverId);
    }
    // Queued after the press events; a press over no object asks for id 0 and so clears the focus.
    SetFocusObject(m_state.dwHoverId);
}

void InputModule::OnLButtonUp(LONG x, LONG y, DWORD)
{
    POINT point;
    if (!TakeRelease(x, y, INPUT_FLAG_LEFT_HELD, point))
        return;
    // The release goes out before TrackHover, which may replace the hovered object; the events
    // belong to the one that was hovered during the press.
    PostRelease(point, EVENT_LBUTTON_UP, EVENT_LCLICK);
    TrackHover(point.x, point.y);
}

void InputModule::OnLButtonDblClk(LONG x, LONG y, DWORD)
{
    POINT point;
    if (!TakeRelease(x, y, INPUT_FLAG_LEFT_HELD, point))
        return;
    // Unlike the double click recognised in OnLButtonDown, both events are posted whether or not
    // the first finds a binding.
    for (DWORD id : {m_dwListenerId, m_state.dwHoverId}) {
        PostInputEvent(EVENT_LDOUBLE_CLICK, id);
        PostInputEvent(EVENT_LBUTTON_DOWN, id);
    }
}

void InputModule::OnRButtonDown(LONG x, LONG y, DWORD) { PressButton(x, y, INPUT_FLAG_RIGHT_HELD, EVENT_RBUTTON_DOWN); }

void InputModule::OnRButtonUp(LONG x, LONG y, DWORD)
{
    POINT point;
    if (TakeRelease(x, y, INPUT_FLAG_RIGHT_HELD, point))
        PostRelease(point, EVENT_RBUTTON_UP, EVENT_RCLICK);
}

// Press and release raise the same event. The held flag tells them apart in the state copy: it is
// set before the press is posted and cleared before the release is.
void InputModule::OnMButtonDown(LONG x, LONG y, DWORD) { PressButton(x, y, INPUT_FLAG_MIDDLE_HELD, EVENT_MBUTTON); }

void InputModule::OnMButtonUp(LONG x, LONG y, DWORD)
{
    POINT point;
    if (TakeRelease(x, y, INPUT_FLAG_MIDDLE_HELD, point))
        RaiseToListenerAnd(EVENT_MBUTTON, m_state.dwHoverId);
}

void InputModule::OnKeyDown(DWORD key, DWORD repeat, DWORD flags) { TakeKey(key, repeat, flags, true); }

void InputModule::OnKeyUp(DWORD key, DWORD repeat, DWORD flags) { TakeKey(key, repeat, flags, false); }

void InputModule::OnChar(DWORD code, DWORD, DWORD)
{
    if (!m_bEnabled)
        return;
    const BYTE byte = static_cast<BYTE>(code);
    DWORD character;
    // Once a lead byte is held, the next byte is its trail whatever its value. The lead goes in
    // the low byte: 0xB0 then 0xA1 gives 0xA1B0, the reverse of the order used for glyph keys.
    if (m_leadByte) {
        character = m_leadByte | DWORD{byte} << 8;
        m_leadByte = 0;
    } else if (byte >= kFirstLeadByte && byte <= kLastLeadByte) {
        m_leadByte = byte;
        // Control characters and delete raise no EVENT_CHAR and leave dwChar as it was.
        return;
    } else if (byte < 0x20 || byte == kDelete) {
        return;
    } else {
        character = byte;
    }
    m_state.dwChar = character;
    RaiseToListenerAnd(EVENT_CHAR, m_state.dwFocusId);
}

// The order matters: the events need the hovered id and the held flags, and SetFocusObject needs
// the old focus id to clear that object's focused flag, so ResetState comes last. Held left and
// right buttons get a release event here, because the real release may go to another window; no
// click is posted.
void InputModule::OnKillFocus()
{
    RaiseToListenerAnd(EVENT_WINDOW_FOCUS_LOST, m_state.dwHoverId);
    if (m_state.dwFlags & INPUT_FLAG_LEFT_HELD)
        PostInputEvent(EVENT_LBUTTON_UP, m_state.dwHoverId);
    if (m_state.dwFlags & INPUT_FLAG_RIGHT_HELD)
        PostInputEvent(EVENT_RBUTTON_UP, m_state.dwHoverId);
    ClearHover();
    SetFocusObject(0);
    DriveShowCount(TRUE);
    ResetState();
}

//---- Hover, position and records ----

BOOL InputModule::IsPointOnObject(LONG x, LONG y, DWORD id)
{
    GameObject* object = FindObject(id);
    if (!object)
        return FALSE;
    // Objects hit-test scene points; the state holds view points.
    RECT view;
    // The object module exists here, since FindObject found the object through it. With the view's
    // left edge at 100, state x 20 is scene x 120.
    GetObjectModule()->GetViewRect(&view);
    return object->HitTest(x + view.left, y + view.top) ? TRUE : FALSE;
}

BOOL InputModule::AcceptsInput(DWORD id)
{
    if (!m_dwModalId)
        return TRUE;
    GameObject* modal = FindObject(m_dwModalId);
    // A modal object that is gone, hidden or disabled loses its role for good at the first
    // question asked; showing it again does not restore it without another SetModalObject.
    if (!modal || !modal->IsShown() || !modal->IsInputEnabled()) {
        m_dwModalId = 0;
        return TRUE;
    }
    return modal->ContainsObject(id) ? TRUE : FALSE;
}

void InputModule::TrackHover(LONG x, LONG y)
{
    ObjectModule* objects = GetObjectModule();
    if (!objects)
        return;
    GameObject* hit = objects->HitTest(x, y);
    const DWORD hovered = m_state.dwHoverId;
    if (hit && hit->GetId() == hovered) {
        if (AcceptsInput(hovered))
            PostInputEvent(EVENT_MOUSE_MOVE, hovered);
        else
            ClearHover();
        return;
    }
    if (hit) {
        // While a button is held the hovered object stays the same, so that the release reaches
        // the object that was pressed.
        if (m_state.dwFlags & (INPUT_FLAG_LEFT_HELD | INPUT_FLAG_RIGHT_HELD))
            return;
        // Two quick presses with a change of object between them are not a double click.
        m_bPressArmed = false;
        // The old object is left even when the new one may not be hovered, so that no
        // click can reach an object the mouse is no longer over.
        ClearHover();
        const DWORD id = hit->GetId();
        if (AcceptsInput(id)) {
            m_state.dwHoverId = id;
            PostInputEvent(EVENT_MOUSE_ENTER, id);
            PostInputEvent(EVENT_MOUSE_MOVE, id);
        }
        return;
    }
    if (hovered)
        ClearHover();
}

void InputModule::UpdatePosition(POINT* point)
{
    if (ObjectModule* objects = GetObjectModule()) {
        RECT view;
        objects->GetViewRect(&view);
        point->x -= view.left;
        point->y -= view.top;
    }
    // Reset even when the point is unchanged, so a click or wheel turn also restarts the hover
    // delay.
    m_dwHoverTime = 0;
    // Taken before x and y are overwritten: from (10, 10) to (14, 7) gives dx 4 and dy -3. A
    // message at the same point gives 0, 0, and HandleMove then raises no drag.
    m_state.dx = point->x - m_state.x;
    m_state.dy = point->y - m_state.y;
    m_state.x = point->x;
    m_state.y = point->y;
    if ((m_state.dx || m_state.dy) && (m_state.dwFlags & INPUT_FLAG_HOVER_SENT)) {
        RaiseToListenerAnd(EVENT_HOVER_END, m_state.dwHoverId);
        m_state.dwFlags &= ~INPUT_FLAG_HOVER_SENT;
    }
}

void InputModule::ReleaseEventRecord(ObjectEvent* record)
{
    // The address is looked up before it is read, so a record already released or not from this
    // module is ignored.
    if (!record || !TakeLive(m_liveRecords, record))
        return;
    void* state = ParamPtr<void>(record->param2);
    // param2 may be a binding's own word instead of a state copy; a word not in the live list is
    // left alone.
    if (TakeLive(m_liveStates, state))
        m_statePool.Free(state);
    m_recordPool.Free(record);
}

// Goes round UpdatePosition, so the hover time keeps running.
void InputModule::RefreshHover() { HandleMove(m_state.x, m_state.y); }

void InputModule::ClearHover()
{
    // Posted before the id is zeroed; with no hovered object the id is 0 and nothing is posted.
    PostInputEvent(EVENT_MOUSE_LEAVE, m_state.dwHoverId);
    m_state.dwHoverId = 0;
}

void InputModule::UpdateCursor()
{
    if (!m_bCursorVisible)
        return;
    if (ObjectModule* objects = GetObjectModule()) {
        if (GameObject* cursor = objects->FindObjectByName(CURSOR_OBJECT_NAME)) {
            // The cursor object is called directly rather than through the queue, so its reaction
            // happens before this returns.
            cursor->OnEvent(ObjectEvent{cursor->GetId(), EVENT_SET_CURSOR, 0, 0});
            return;
        }
    }
    SetCursor(m_hDefaultCursor);
}

//---- Settings ----

void InputModule::SetHoverDelay(DWORD ms) { m_dwHoverDelay = ms; }

// An id of 0 lifts the restriction. Hover is not touched here: the next Update sees that the modal
// id differs from the remembered one and checks again.
void InputModule::SetModalObject(DWORD id) { m_dwModalId = id; }

DWORD InputModule::SetInputListener(DWORD id)
{
    const DWORD previous = m_dwListenerId;
    m_dwListenerId = id;
    return previous;
}

DWORD InputModule::SetFocusObject(DWORD id)
{
    ObjectModule* objects = GetObjectModule();
    if (!objects)
        return 0;
    // The object that takes the focus may differ from the one asked for, so the comparison below
    // uses the target and not id.
    const DWORD target = id ? objects->FindFocusTarget(id) : 0;
    const DWORD previous = m_state.dwFocusId;
    // A result of 0 means either no change or that nothing had the focus before.
    if (target == previous)
        return 0;
    if (GameObject* old = FindObject(previous)) {
        old->RemoveFlags(OBJECT_FLAG_FOCUSED);
        PostInputEvent(EVENT_FOCUS_LOST, previous);
    }
    if (GameObject* next = FindObject(target)) {
        next->AddFlags(OBJECT_FLAG_FOCUSED);
        PostInputEvent(EVENT_FOCUS_GAINED, target);
    }
    // Set after the events are posted, so the state copies made for them still name the previous
    // focus.
    m_state.dwFocusId = target;
    return previous;
}

void InputModule::SetCursorHandle(HCURSOR cursor)
{
    // A new handle also makes a hidden cursor visible; passing the current one merely applies it
    // again.
    if (cursor != m_hDefaultCursor) {
        m_hDefaultCursor = cursor;
        SetCursorVisible(TRUE);
    }
    UpdateCursor();
}

void InputModule::SetCursorVisible(BOOL on)
{
    // Brought to TRUE or FALSE first, as the comparison below would take 1 and 2 for different
    // settings.
    on = on ? TRUE : FALSE;
    if (on == m_bCursorVisible)
        return;
    m_bCursorVisible = on;
    DriveShowCount(on);
}

void InputModule::AddListenerBinding(DWORD eventId, const ObjectEvent& binding)
{
    if (GameObject* listener = FindObject(m_dwListenerId))
        listener->AddEventBinding(eventId, binding);
}

void InputModule::RemoveListenerBinding(DWORD eventId)
{
    if (GameObject* listener = FindObject(m_dwListenerId))
        listener->UnbindEvent(eventId);
}

// Events that cannot be bound go straight to the object. Bindable ones go to the targets named in
// its bindings, one record per binding, and the result is 0 when there is none; OnLButtonDown
// relies on that to fall back to a plain press.
int InputModule::PostInputEvent(DWORD eventId, DWORD objectId)
{
    GameObject* object = FindObject(objectId);
    if (!object)
        return 0;
    if (!IsBindableInputEvent(eventId)) {
        PostRecord(ObjectEvent{objectId, eventId, 0, 0});
        return 1;
    }
    int posted = 0;
    DWORD cursor = 0;
    while (const ObjectEvent* binding = object->FindEventBindingAt(eventId, &cursor)) {
        PostRecord(*binding);
        posted = 1;
    }
    return posted;
}

//---- Plain members ----

const InputState* InputModule::FindStateCopy(EngineParam word) const
{
    const auto* copy = ParamPtr<const InputState>(word);
    // Just the address is compared, so a stale or foreign word is not dereferenced. A pointer
    // returned from here is good until its record is released.
    const bool live = std::find(m_liveStates.begin(), m_liveStates.end(), copy) != m_liveStates.end();
    return live ? copy : nullptr;
}

//---- Private ----

ObjectModule* InputModule::GetObjectModule() { return dynamic_cast<ObjectModule*>(FindModule(MODULE_ID_OBJECT)); }

GameObject* InputModule::FindObject(DWORD id)
{
    // Id 0 stands for no object, so callers can pass an unset listener, hover or focus id without
    // checking it.
    ObjectModule* objects = id ? GetObjectModule() : nullptr;
    return objects ? objects->FindObject(id) : nullptr;
}

void InputModule::RaiseToListenerAnd(DWORD eventId, DWORD objectId)
{
    // The listener's record is queued first. If the listener is also the given object, it gets the
    // event twice.
    PostInputEvent(eventId, m_dwListenerId);
    PostInputEvent(eventId, objectId);
}

void InputModule::NoteControlKey()
{
    // The high bit of the result means the key is down, which makes the SHORT negative.
    if (GetKeyState(VK_CONTROL) < 0)
        m_state.dwFlags |= INPUT_FLAG_CONTROL_HELD;
    else
        m_state.dwFlags &= ~INPUT_FLAG_CONTROL_HELD;
}

bool InputModule::TakeMousePoint(LONG x, LONG y, POINT& point)
{
    if (!m_bEnabled)
        return false;
    point = POINT{x, y};
    UpdatePosition(&point);
    return true;
}

void InputModule::TakeKey(DWORD key, DWORD repeat, DWORD flags, bool bDown)
{
    if (!m_bEnabled)
        return;
    m_state.dwKeyFlags = flags;
    NoteControlKey();
    if (bDown)
        m_state.dwFlags |= INPUT_FLAG_KEY_HELD;
    else
        m_state.dwFlags &= ~INPUT_FLAG_KEY_HELD;
    // The key's own word takes it; the other word forgets it.
    DWORD& now = bDown ? m_state.dwKeyDown : m_state.dwKeyUp;
    DWORD& other = bDown ? m_state.dwKeyUp : m_state.dwKeyDown;
    now = key;
    // Pressing A, pressing B and releasing A leaves B in dwKeyDown and A in dwKeyUp; had A been
    // the last key pressed, dwKeyDown would become 0.
    if (other == key)
        other = 0;
    m_state.dwRepeat = repeat;
    RaiseToListenerAnd(bDown ? EVENT_KEY_DOWN : EVENT_KEY_UP, m_state.dwFocusId);
}

bool InputModule::TakeRelease(LONG x, LONG y, DWORD heldFlag, POINT& point)
{
    if (!TakeMousePoint(x, y, point))
        return false;
    // Cleared before the caller posts its events, so their state copies show the button as
    // released.
    m_state.dwFlags &= ~(heldFlag | INPUT_FLAG_HOVER_SENT);
    return true;
}

void InputModule::PressButton(LONG x, LONG y, DWORD heldFlag, DWORD eventId)
{
    POINT point;
    if (!TakeMousePoint(x, y, point))
        return;
    m_state.dwFlags |= heldFlag;
    m_state.dwFlags &= ~INPUT_FLAG_HOVER_SENT;
    RaiseToListenerAnd(eventId, m_state.dwHoverId);
}

void InputModule::PostRelease(const POINT& point, DWORD upEvent, DWORD clickEvent)
{
    PostInputEvent(upEvent, m_dwListenerId);
    PostInputEvent(EVENT_BUTTON_RELEASED, m_dwListenerId);
    PostInputEvent(upEvent, m_state.dwHoverId);
    // A click needs the release to land on the hovered object. Pressing on an object, dragging off
    // it and letting go gives it the up event alone. The listener gets no click event from here.
    if (IsPointOnObject(point.x, point.y, m_state.dwHoverId)) {
        PostInputEvent(clickEvent, m_state.dwHoverId);
        PostInputEvent(EVENT_BUTTON_RELEASED, m_state.dwHoverId);
    }
}

bool InputModule::TakeLive(std::vector<const void*>& live, const void* block)
{
    const auto found = std::find(live.begin(), live.end(), block);
    if (found == live.end())
        return false;
    *found = live.back();
    // The last entry fills the gap, so the list is not in order: taking A from A, B, C leaves C,
    // B.
    live.pop_back();
    return true;
}

// The words come by value, so filling in param2 does not alter the stored binding, whose 0 must
// remain for the next event.
void InputModule::PostRecord(ObjectEvent words)
{
    if (!m_bPoolsReady)
        return;
    auto* record = static_cast<ObjectEvent*>(m_recordPool.Alloc(sizeof(ObjectEvent)));
    if (!record)
        return;
    // The copy freezes the state as it is now, since the event is handled later, when m_state may
    // have moved on. If the pool has no room, the event still goes out with param2 0.
    if (words.param2 == 0) {
        if (auto* copy = static_cast<InputState*>(m_statePool.Alloc(sizeof(InputState)))) {
            *copy = m_state;
            m_liveStates.push_back(copy);
            words.param2 = ParamOf(copy);
        }
    }
    *record = words;
    // Listed before posting, because ReleaseEventRecord frees just what is listed; a failed post
    // thus gives back the record and its state copy. After a successful post the receiver must
    // return it.
    m_liveRecords.push_back(record);
    if (!PostCoreMessage(MODULE_ID_OBJECT, OBJECT_MSG_INPUT_EVENT, ParamOf(record), 0))
        ReleaseEventRecord(record);
}

void InputModule::HandleMove(LONG x, LONG y)
{
    // The left button wins when both are held. During a drag neither mouse-move events nor hover
    // changes are made.
    if (m_state.dwFlags & INPUT_FLAG_LEFT_HELD) {
        if (m_state.dx || m_state.dy)
            RaiseToListenerAnd(EVENT_LDRAG, m_state.dwHoverId);
        return;
    }
    if (m_state.dwFlags & INPUT_FLAG_RIGHT_HELD) {
        if (m_state.dx || m_state.dy)
            RaiseToListenerAnd(EVENT_RDRAG, m_state.dwHoverId);
        return;
    }
    PostInputEvent(EVENT_MOUSE_MOVE, m_dwListenerId);
    TrackHover(x, y);
}

bool InputModule::IsLive(GameObject* object) { return object && object->IsShown() && object->IsInputEnabled(); }

void InputModule::DriveShowCount(BOOL show)
{
    // ShowCursor changes a counter and returns its new value; the cursor shows at 0 or more. From
    // -3 showing takes three calls, and from 1 hiding takes two.
    if (show) {
        while (ShowCursor(TRUE) < 0) {
        }
    } else {
        while (ShowCursor(FALSE) >= 0) {
        }
    }
}

void InputModule::PollWindowEnterLeave()
{
    GameCore* core = GetCore();
    HWND window = core ? core->GetMainWindow() : nullptr;
    POINT cursor;
    RECT rect;
    if (!window || !GetCursorPos(&cursor) || !GetWindowRect(window, &rect))
        return;
    // The right and bottom edges lie outside, as usual for a RECT. The test uses the whole window
    // including its frame, in screen coordinates.
    const bool inside =
        cursor.x >= rect.left && cursor.x < rect.right && cursor.y >= rect.top && cursor.y < rect.bottom;
    if (inside && !m_bMouseInside) {
        if (m_bCursorVisible)
            UpdateCursor();
        PostInputEvent(EVENT_WINDOW_ENTER, m_dwListenerId);
        m_bMouseInside = true;
    } else if (!inside && m_bMouseInside) {
        // The flag makes this fire on the crossing and not on each poll; the hovered object is
        // told as well as the listener.
        RaiseToListenerAnd(EVENT_WINDOW_LEAVE, m_state.dwHoverId);
        m_bMouseInside = false;
    }
}

void InputModule::ResetState()
{
    m_state = InputState{};
    // Makes the next Update run a hit test even if its inputs equal the remembered ones.
    m_bHoverChecked = false;
    m_bFirstPressSent = false;
    // A lead byte typed before the focus left must not pair with the next character.
    m_leadByte = 0;
}
