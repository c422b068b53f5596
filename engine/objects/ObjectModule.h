#pragma once

#include "engine/core/EngineLock.h"
#include "engine/core/EngineModule.h"
#include "engine/core/ObjectEvent.h"
#include "engine/modules/ModuleMessages.h"
#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/DirtyRectList.h"
#include "engine/objects/ObjectRecord.h"
#include "engine/objects/TimedAction.h"
#include "engine/text/FontRenderer.h"
#include "engine/util/MemPool.h"

#include <list>
#include <unordered_map>
#include <vector>

class CanvasObject;
class GameObject;
class PictureObject;
struct InputState;

// Release function of a message-1019 record: called as (0, record, 0).
using HeapEventRelease = void (*)(EngineParam, ObjectEvent*, EngineParam);

// The engine module that owns every engine object (module 1002). Once per update it
// handles its messages (deletions, events, refreshes, timed actions and groups), advances
// the timed actions and builds a render frame from the dirty rectangles, which it sends to
// the painter (message 1033). It answers hit tests, focus and object lookups, the view
// rectangle and the top depth of a layer. UI thread only.
class ObjectModule : public EngineModule {
public:
    ObjectModule();
    ~ObjectModule() override;

    //---- Module interface ----

    // Creates the event, draw-record, group and action pools; 1.
    int Load() override;
    // Drops the pools (no completion event is delivered) and deletes every object.
    void Unload() override;
    // Messages, then timed actions, then the frame.
    void Update() override;
    DWORD GetId() override { return MODULE_ID_OBJECT; }
    const char* GetName() override { return "ObjectModule"; }
    // Messages 1015 to 1030 with the results of the message table (1016: 1, 1017: the
    // target's OnEvent result, others 0); SendEvent calls it directly for 1017.
    int OnMessage(DWORD message, EngineParam p1, EngineParam p2) override;
    DWORD GetQueueLimit() override { return 1048576; }

    //---- Objects, in slot order ----

    // Registers the object (the module owns it from now on): id, depth id - 10000, record,
    // draw list, the creator's context object, then its Create hook.
    virtual void AddObject(GameObject* object, GameObject* creator);
    // A plain registered GameObject.
    virtual GameObject* CreateObject(GameObject* creator);
    // A registered picture sized to its image.
    virtual PictureObject* CreatePicture(const ImageRef& ref, GameObject* creator);
    // A registered canvas drawing text with the module's FontRenderer.
    virtual CanvasObject* CreateCanvas(int32_t width, int32_t height, DWORD keyColor, GameObject* creator);
    // Stops the object's actions and takes it out of the table, the creation list and the
    // draw list at once; its owned children go with it. The object is freed at once, or,
    // when one of the module's calls into it is still running (it deleted itself in its
    // own handler), as soon as that call has returned.
    virtual void DeleteObject(DWORD id);
    // The topmost input object under a view point, or null.
    virtual GameObject* HitTest(int32_t x, int32_t y);
    // The id of the object or its nearest owner that takes the keyboard focus, or 0.
    virtual DWORD FindFocusTarget(DWORD id);
    // The first object in creation order with exactly that name, or null.
    virtual GameObject* FindObjectByName(const char* name);
    virtual GameObject* FindObject(DWORD id);
    virtual void SetViewSize(int32_t width, int32_t height);
    virtual void SetViewCentre(int32_t x, int32_t y);
    // Marks the whole view dirty and builds a frame at once.
    virtual void RedrawAll();
    // The greatest depth on the layer, never below 0.
    virtual double GetTopDepth(DWORD layer);
    // The position in the draw list counted from -1 (see the tests).
    virtual int32_t GetDrawIndex(DWORD id);
    virtual int IsDrawListSorted();
    // Objects at or below this depth are never hit.
    virtual void SetHitDepthFloor(double depth);
    // Nonzero: every frame draws every listed object over the whole view.
    virtual void SetFullFrameMode(DWORD flag);
    // A zeroed record with a fresh id, or null when the pool is exhausted or not made.
    virtual TimedAction* NewTimedAction();
    virtual ActionGroup* NewActionGroup();
    // Marks the old and new areas of the object dirty and renews its record.
    virtual void RefreshObject(GameObject* object);
    // The target's OnEvent result, or 0 when no object has the target id.
    virtual DWORD DeliverEvent(const ObjectEvent& event);
    // Queues a copy for the next update; 1.
    virtual DWORD PostEvent(const ObjectEvent& event);
    // The target's OnActionEnd result, or 0 when no object has the target id.
    virtual DWORD DeliverActionEnd(const ObjectEvent& event);

    //---- Plain members ----

    // Queues an event whose param1 is a heap text (new char[]) that its receiver frees; when
    // the target is gone by delivery the module frees it instead. 0 when nothing was queued
    // (the caller still owns the text).
    DWORD PostTextEvent(const ObjectEvent& event);

    RECT* GetViewRect(RECT* out) const;
    size_t GetObjectCount() const { return m_creation.size(); }
    // Every registered object in id order: what a check of the whole scene walks.
    std::vector<GameObject*> GetObjects() const;
    // Timed actions whose stopped flag is clear.
    DWORD CountActiveTimers() const;
    // The ms from `now` until an update has work, at most `limit`: 0 for dirty rectangles, a
    // timed action to release or to start, or one that counts its steps and steps more often
    // than `limit`; else the time to the soonest step of the other counted actions. Actions
    // that read the time since their start are left out: a later frame makes them no slower.
    DWORD MsUntilWork(DWORD now, DWORD limit) const;
    FontRenderer* GetFontRenderer() { return &m_fontRenderer; }
    // The input module's state copy that the word points to, or null when the word is no
    // such copy (or there is no input module).
    const InputState* FindInputState(EngineParam word);
    // The dirty rectangles waiting for the next frame, in scene coordinates.
    const std::vector<RECT>& GetDirtyRects() const { return m_dirty.Rects(); }
    size_t GetDrawListSize() const { return m_drawList.size(); }
    // Grows whenever what a hit test can find may have changed: the draw list, a dirty
    // rectangle (every refresh of an object makes one), the hit depth floor.
    uint64_t GetSceneChangeCount() const { return m_qwSceneChanges; }
    MemPool* GetDrawRecordPool() { return &m_drawPool; }
    // Builds and sends a frame when something is dirty (as Update's last step).
    void BuildFrame();
    // While held, RedrawAll marks the view dirty and builds no frame: the engine window holds
    // them while its new scene is created and laid out, then builds the one frame shown.
    void HoldRedraws(bool bHold) { m_bRedrawsHeld = bHold; }

private:
    // Queues a pool copy of the event as message 1016 with `ownership` as p2.
    DWORD QueueEvent(const ObjectEvent& event, EngineParam ownership);

    // Marks an object as inside one of the module's calls for a scope; objects deleted
    // meanwhile are freed when the outermost call returns.
    struct DispatchScope {
        DispatchScope(ObjectModule& module, GameObject* object) : m_module(module) { module.m_busy.push_back(object); }
        ~DispatchScope()
        {
            m_module.m_busy.pop_back();
            if (m_module.m_busy.empty() && !m_module.m_pendingFree.empty())
                m_module.FreePendingObjects();
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
        ObjectModule& m_module;
    };

    //---- Draw list ----
    // The live object's record, or null.
    ObjectRecord* FindRecord(DWORD id) const;
    void InsertIntoDrawList(ObjectRecord* record);
    void RemoveFromDrawList(ObjectRecord* record);
    void RebuildDrawList();
    void AddDirtyRect(const RECT& rect);
    // The bound rectangle cut to the clip rectangle when that is in force (may be empty).
    static RECT ScreenRect(const GeometryBlock& block);
    // Drawable and meeting the view; *screen gets the part inside the view.
    bool IsListable(const GeometryBlock& block, RECT* screen) const;

    //---- Deletion ----
    void HandleDeleteMessage(EngineParam object, EngineParam expectedId);
    void FreePendingObjects();
    bool IsBusy(const GameObject* object) const;

    //---- Timed actions and groups ----
    void AddTimedAction(TimedAction* action);
    void RunTimedActions();
    void ReleaseAction(TimedAction* action, bool finished);
    void ReleaseGroup(ActionGroup* group);
    void ActivateStep(ActionGroup* step);
    void BeginGroup(ActionGroup* group);
    void NextGroup(ActionGroup* group);
    void EndGroup();
    void StopAction(int64_t id);
    void StopGroup(ActionGroup* group);
    void StopObjectActions(DWORD id);
    bool IsGroupActive(const ActionGroup* group) const;
    void DestroyPools();
    // Every object is made childless, then deleted in creation order.
    void DeleteAllObjects();

    std::list<ObjectRecord*> m_creation; // records owned, in creation order, which is id order
    DWORD m_dwLastId = 0;
    // The live records by id: a refresh looks its object up here, many thousand times while a
    // scene is built. Hashed, so that the ids of objects long deleted cost nothing.
    std::unordered_map<DWORD, ObjectRecord*> m_objects;
    std::list<ObjectRecord*> m_drawList; // drawing order: layer, depth, id
    EngineLock m_drawLock;
    MemPool m_eventPool;
    MemPool m_drawPool;
    MemPool m_groupPool;
    MemPool m_actionPool;
    bool m_bPoolsReady = false;
    int32_t m_nViewCenterX = 0;
    int32_t m_nViewCenterY = 0;
    RECT m_rcView{};
    DirtyRectList m_dirty;
    FontRenderer m_fontRenderer;
    DWORD m_dwFullFrame = 0;
    bool m_bRedrawsHeld = false;
    uint64_t m_qwSequence = 0;
    ActionGroup* m_pCurrentGroup = nullptr;
    TimedAction* m_pFirstAction = nullptr;
    TimedAction* m_pLastAction = nullptr;
    double m_dHitDepthFloor = -9999999.99999;
    uint64_t m_qwSceneChanges = 0;
    std::vector<GameObject*> m_busy;        // objects inside one of the module's calls
    std::vector<GameObject*> m_pendingFree; // deleted while busy, freed when idle
};
