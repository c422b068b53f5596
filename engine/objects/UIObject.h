#pragma once

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TimedAction.h"

#include <cstdint>

class CanvasObject;
class EngineModule;
class InputModule;
class MusicModule;
class ObjectModule;
class PaintModule;
class PictureObject;
class ResourceModule;
struct ActionGroup;
struct InputState;

// The shortest period, in ms, that the timed actions accept.
constexpr DWORD MIN_ACTION_PERIOD = 30;
// Most bytes of caller data that CallLater copies.
constexpr DWORD CALL_LATER_MAX_DATA = 60;

// Function that CallLater calls with its copy of the caller's data; the result is ignored.
using CallLaterFunction = DWORD (*)(void* data);
// Where a following slide heads: the object's place as its owner lays it out now.
using SlideTargetFunction = void (*)(GameObject* object, int32_t* x, int32_t* y);

// The engine object through which screen objects reach the rest of the engine: modules,
// core properties, resources and images, object creation and deletion, sounds, timed
// actions and the engine's popups, from the object's own pointer. It adds no fields; its
// services follow GameObject's operations in the virtual table, and subclasses (Control,
// WindowObject and everything above them) add theirs behind. The services that use a
// module need a registered object and the module loaded; without them they do nothing
// and answer 0 or null (the input services too, without an input module). Posted services (groups, stops, timed
// actions) take effect at the object module's next update.
class UIObject : public GameObject {
public:
    ~UIObject() override = default;

    //---- Modules ----

    virtual ObjectModule* GetObjectModule();
    virtual PaintModule* GetPaintModule();
    virtual ResourceModule* GetResourceModule();
    virtual MusicModule* GetMusicModule();
    // The input module (1005), or null.
    virtual InputModule* GetInputModule();

    //---- Popups and system boards ----

    // The OK and Cancel events may be null; they are copied.
    virtual void MessagePopup(const char* text, const ObjectEvent* okEvent, const ObjectEvent* cancelEvent,
                              int32_t seconds);
    virtual void ShowSystemDetails();
    virtual void ShowSystemNote(BOOL show);
    virtual void ShowSystemBoard(const char* text, int32_t seconds);
    // SendEvent({core property 16, core property 17, param1, param2}) when both are nonzero.
    virtual void Notify(EngineParam param1, EngineParam param2);
    virtual void HideSystemBoard();
    virtual GameObject* GetSystemBoard();

    //---- Screen, clock and properties ----

    virtual int32_t GetScreenWidth();
    virtual int32_t GetScreenHeight();
    virtual RECT* GetViewRect(RECT* out);
    // The core clock in ms.
    virtual DWORD Now();
    virtual void SetIntProperty(int32_t id, int32_t value);
    // -1 for an unset id, -2 without a core.
    virtual int32_t GetIntProperty(int32_t id);
    virtual void SetStringProperty(int32_t id, const char* text);
    // Null without a core.
    virtual const char* GetStringProperty(int32_t id);

    //---- Resources and images ----

    // The first word of the new resource key.
    virtual DWORD AddResourceFile(const char* path, const char* name);
    virtual void AddResourceFolder(const char* folder);
    virtual void LoadResourcePack(const char* path);
    // `image` stays the caller's; `size` bytes.
    virtual void LoadMemoryPack(const BYTE* image, size_t size);
    // The painter's reference to frame `frame` of name + ".imge"; a missing image or a
    // frame out of range is logged in the run log, and the reference returned unchanged.
    virtual ImageRef GetImageRef(const char* name, int32_t frame);
    // Drops the image from the cache; nonzero `release` releases its resource too.
    virtual void RemoveImage(const char* name, BOOL release);
    // Writes the image as a pps file (mode 6); 0 when it does not exist or is not written.
    virtual BOOL SaveAsPps(const char* name, const char* path);
    // The resource's bytes, owned by the resource store, or null.
    virtual const BYTE* GetResourceData(const char* name);
    // A width or height of 0 or less means the screen's.
    virtual void DrawImageToBackground(const ImageRef& ref, int32_t x, int32_t y, int32_t width, int32_t height,
                                       double angle);
    virtual void ClearBackground(COLORREF color);
    virtual void RedrawAll();

    //---- Input ----

    virtual void AddListenerBinding(DWORD eventId, const ObjectEvent& words);
    virtual void RemoveListenerBinding(DWORD eventId);
    // The previous listener id.
    virtual DWORD SetInputListener(DWORD id);
    virtual void SetModalObject(DWORD id);
    virtual void RefreshHover();

    //---- Objects ----

    // Registered objects made with this object as creator; owned by the object module.
    virtual GameObject* CreateObject();
    virtual PictureObject* CreatePicture(const ImageRef& ref);
    virtual CanvasObject* CreateCanvas(int32_t width, int32_t height, DWORD keyColor);
    // A blurred black shadow canvas linked to the picture with LINK_PART, or null when the
    // picture's sprite draws itself.
    virtual CanvasObject* CreateShadow(PictureObject* picture);
    virtual GameObject* FindObjectByName(const char* name);
    virtual GameObject* FindObject(DWORD id);
    // later 0: deleted now (an object deleting itself in its own handler is freed once
    // the handler returns). Nonzero: hidden now and deleted by a DeleteLater action.
    virtual void DeleteObject(GameObject* object, BOOL later);

    //---- Sounds ----

    // Plays name + ".sound" `plays` times; `endEvent` (may be null) is copied. The channel.
    virtual DWORD PlaySound(const char* name, int32_t plays, const ObjectEvent* endEvent);
    // Channel 0 is the MIDI stream.
    virtual void StopSound(DWORD channel);
    virtual void PlayChannel(DWORD channel, BOOL restart);
    virtual void PauseSound(DWORD channel);
    virtual void ReleaseSound(const char* name);
    virtual void StopAllSounds();
    virtual void SetSoundOff(BOOL off);

    //---- Timed-action groups and stops ----

    // Group records belong to the object module; null when it has none left.
    virtual ActionGroup* BeginGroup();
    virtual ActionGroup* NextGroup();
    virtual void EndGroup();
    virtual void StopGroup(ActionGroup* group);
    virtual void StopObjectActions(DWORD id);
    // Only ids below 2^31 can be stopped: the id travels as a signed 32-bit word.
    virtual void StopAction(uint64_t id);

    //---- Cursor and focus ----

    virtual void SetCursorHandle(HCURSOR cursor);
    virtual void SetCursorFromFile(const char* path);
    virtual void SetCursorVisible(BOOL visible);
    virtual void BindListenerEvent(DWORD eventId, const ObjectEvent& words);
    virtual void UnbindListenerEvent(DWORD eventId);
    virtual void SetFocusObject(DWORD id);
    virtual DWORD SetListenerObject(DWORD id);
    // A copy of the input module's whole state (zeros without one).
    virtual InputState* GetInputState(InputState* out);

    //---- Timed actions ----
    // Each starter returns the action id, or 0 when it starts nothing (no free record, or
    // the refusals named). Completion events (may be null) are copied; they go to their
    // target's OnEvent and OnActionEnd when the action ends.

    // MIN_ACTION_PERIOD.
    virtual DWORD GetMinActionPeriod();
    // Alpha moves by step each period, bouncing between lower and upper; a clip at upper
    // counts one; ends when count reaches 0 (a negative count never ends).
    virtual uint64_t AlphaPulse(GameObject* object, double step, int32_t count, DWORD period, double upper,
                                double lower, const ObjectEvent* endEvent);
    virtual uint64_t RotateTo(GameObject* object, double step, double angle, DWORD period, const ObjectEvent* endEvent);
    // Refused for step 0 and for a step pointing away from the target.
    virtual uint64_t FadeTo(GameObject* object, double step, double alpha, DWORD period, const ObjectEvent* endEvent);
    virtual uint64_t ShowOrHide(GameObject* object, BOOL show, const ObjectEvent* endEvent);
    virtual uint64_t SlideTo(GameObject* object, int32_t x, int32_t y, double speed, double acceleration,
                             double maxSpeed, const ObjectEvent* endEvent);
    // SlideTo a target asked of `target` before every step, so that the object ends where a
    // layout changed under it puts it. Refused without `target`.
    uint64_t SlideFollowing(GameObject* object, SlideTargetFunction target, double speed, double acceleration,
                            double maxSpeed, const ObjectEvent* endEvent);
    // Ends `ms` after its first step.
    virtual uint64_t Wait(DWORD ms, const ObjectEvent* endEvent);
    // Ends when more than `ms` have passed since this call.
    virtual uint64_t WaitClock(DWORD ms, const ObjectEvent* endEvent);
    // Delivers the event to its target's OnEvent every interval, `count` times (0 or less:
    // until stopped). Refused without event, interval or target.
    virtual uint64_t RepeatEvent(DWORD interval, int32_t count, const ObjectEvent* event);
    // Plays the picture's frames; mode 0 (count whole cycles, -1 endless) is the usual one.
    virtual uint64_t AnimateFrames(PictureObject* picture, DWORD mode, int32_t count, DWORD startFrame, DWORD period,
                                   const ObjectEvent* endEvent);
    // Plays name + ".sound" as a step; refused for names of 32 or more bytes.
    virtual uint64_t PlaySoundAction(const char* name, int32_t plays, const ObjectEvent* endEvent);
    // Deletes the object at the update after the action ends.
    virtual uint64_t DeleteLater(GameObject* object, const ObjectEvent* endEvent);
    virtual uint64_t ResizeTo(GameObject* object, int32_t width, int32_t height, int32_t targetWidth,
                              int32_t targetHeight, int32_t widthStep, int32_t heightStep, const ObjectEvent* endEvent);
    // Turns a picture about its vertical axis, showing `otherFace` on the back half.
    virtual uint64_t Flip(PictureObject* picture, int32_t step, int32_t endValue, const ImageRef& otherFace,
                          DWORD period, const ObjectEvent* endEvent);
    // Calls function(copy of the data) once as a step; refused for more than
    // CALL_LATER_MAX_DATA bytes.
    virtual uint64_t CallLater(CallLaterFunction function, const void* data, DWORD size);

    // Starts a timed action of `object` (may be null) with any step function, for the
    // starters above and for widgets with steps of their own: fills and posts a fresh
    // action record; its id, or 0 when the module has none. `data` (size bytes, at most
    // TIMED_ACTION_DATA_SIZE) is copied; `endEvent` may be null. bTimeBased: the step reads
    // the time since the action began, so slower frames make it no slower.
    uint64_t StartAction(GameObject* object, DWORD period, TimedActionStep step, const void* data, DWORD size,
                         const ObjectEvent* endEvent, bool bTimeBased = false);

private:
    // Posts a fresh group record with `message`; null when the module has none.
    ActionGroup* PostGroup(DWORD message);
    // The module of an id through the core, or null.
    EngineModule* ModuleOf(DWORD id);
    // Logs that the service needs a part of the engine that is not there.
    static void LogUnavailable(const char* service);
};
