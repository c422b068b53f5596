/*
 * Gives objects one place from which to reach the engine's services. A call looks up the module it
 * needs through the core at that moment and passes the request on; nothing is cached, so a missing
 * core or module turns into a null, a zero or no action instead of a stale pointer. Requests
 * travel in two ways: direct calls and sent messages, or posted messages, which the timed-action
 * groups and stops use. The order in which those are posted therefore matters to callers.
 */
#include "engine/objects/UIObject.h"

#include "engine/core/GameCore.h"
#include "engine/modules/music/MusicModule.h"
#include "engine/modules/paint/PaintModule.h"
#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/InputModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/util/EngineLog.h"

#include <cstring>

namespace {

// Image names may come from outside (chat markup): at most this many bytes reach a log
// line, never half of a two-byte character.
constexpr size_t kLoggedNameBytes = 128;

// Counts the bytes of the name that may be logged, for use with "%.*s"; the name must not be null.
// With 127 single bytes before a two-byte character the result is 127, because both halves would
// end at 129.
int LoggedNameLength(const char* name)
{
    size_t at = 0;
    while (name[at] && at < kLoggedNameBytes) {
        const auto lead = static_cast<unsigned char>(name[at]);
        // A lead byte right before the terminator counts as one byte, so the loop cannot step over
        // the end of the string.
        const size_t width = (lead >= 0x81 && lead <= 0xFE && name[at + 1]) ? 2 : 1;
        if (at + width > kLoggedNameBytes)
            break;
        at += width;
    }
    return static_cast<int>(at);
}

} // namespace

//---- Modules ----

EngineModule* UIObject::ModuleOf(DWORD id) { return GetCore() ? GetCore()->FindModule(id) : nullptr; }

// The cast gives null both for a missing module and for one of another type, so callers of these
// five getters need a single null test.
ObjectModule* UIObject::GetObjectModule() { return dynamic_cast<ObjectModule*>(ModuleOf(MODULE_ID_OBJECT)); }
PaintModule* UIObject::GetPaintModule() { return dynamic_cast<PaintModule*>(ModuleOf(MODULE_ID_PAINT)); }
ResourceModule* UIObject::GetResourceModule() { return dynamic_cast<ResourceModule*>(ModuleOf(MODULE_ID_RESOURCE)); }
MusicModule* UIObject::GetMusicModule() { return dynamic_cast<MusicModule*>(ModuleOf(MODULE_ID_MUSIC)); }
InputModule* UIObject::GetInputModule() { return dynamic_cast<InputModule*>(ModuleOf(MODULE_ID_INPUT)); }

void UIObject::LogUnavailable(const char* service)
{
    WriteRunLog("%s: not available in this build, nothing done", service);
}

//---- System boards ----

void UIObject::Notify(EngineParam param1, EngineParam param2)
{
    // Properties 16 and 17 hold the receiver's object id and the event id to send; a 0 in either
    // means that nobody is told.
    const int32_t target = GetIntProperty(16);
    const int32_t event = GetIntProperty(17);
    if (target != 0 && event != 0)
        SendEvent(ObjectEvent{static_cast<DWORD>(target), static_cast<DWORD>(event), param1, param2});
}

//---- Screen, clock and properties ----

int32_t UIObject::GetScreenWidth()
{
    PaintModule* paint = GetPaintModule();
    // 0 stands for no paint module, so callers that divide by the size or place things by it must
    // allow for 0.
    return paint ? paint->GetWidth() : 0;
}

int32_t UIObject::GetScreenHeight()
{
    PaintModule* paint = GetPaintModule();
    return paint ? paint->GetHeight() : 0;
}

RECT* UIObject::GetViewRect(RECT* out)
{
    *out = RECT{0, 0, 0, 0};
    // The rectangle is zeroed beforehand, so without an object module the caller gets an empty
    // one, not its old contents.
    if (ObjectModule* objects = GetObjectModule())
        objects->GetViewRect(out);
    return out;
}

DWORD UIObject::Now() { return GetCore() ? GetCore()->Now() : 0; }

void UIObject::SetIntProperty(int32_t id, int32_t value)
{
    if (GetCore())
        GetCore()->SetIntProperty(id, value);
}

// Without a core the answer is -2, which keeps that case apart from a property whose value is 0.
int32_t UIObject::GetIntProperty(int32_t id) { return GetCore() ? GetCore()->GetIntProperty(id) : -2; }

void UIObject::SetStringProperty(int32_t id, const char* text)
{
    if (GetCore())
        GetCore()->SetStringProperty(id, text);
}

const char* UIObject::GetStringProperty(int32_t id) { return GetCore() ? GetCore()->GetStringProperty(id) : nullptr; }

//---- Resources and images ----

DWORD UIObject::AddResourceFile(const char* path, const char* name)
{
    ResourceModule* resources = GetResourceModule();
    if (!resources)
        return 0;
    ResourceKey key{};
    // Only the first word of the resource key's hash is returned; without a resource module the
    // result is 0.
    return resources->AddFile(&key, path, name).dwHash[0];
}

void UIObject::AddResourceFolder(const char* folder)
{
    // The message carries the caller's pointer, not a copy of the text, and is sent, not posted.
    // The two pack loaders below work the same way.
    if (GetCore())
        GetCore()->SendMessage(MODULE_ID_RESOURCE, 1039, ParamOf(folder), 0);
}

void UIObject::LoadResourcePack(const char* path)
{
    if (GetCore())
        GetCore()->SendMessage(MODULE_ID_RESOURCE, 1040, ParamOf(path), 0);
}

void UIObject::LoadMemoryPack(const BYTE* image, size_t size)
{
    // The pointer and the byte count fill both message parameters; the image bytes themselves are
    // not copied here.
    if (GetCore())
        GetCore()->SendMessage(MODULE_ID_RESOURCE, 1041, ParamOf(image), size);
}

// Finds a picture by name. A null record in the result means that there is no paint module, no
// name or no such image, so callers test the record. A frame outside the range is logged but the
// reference is still returned: with 4 frames, 0 to 3 are in range.
ImageRef UIObject::GetImageRef(const char* name, int32_t frame)
{
    ImageRef ref{};
    PaintModule* paint = GetPaintModule();
    if (!paint || !name)
        return ref;
    paint->GetImageRef(&ref, name, frame);
    // Told once a run: a redraw asks for the same pictures again and again.
    if (!ref.record)
        WriteRunLogOnce("res \"%.*s\" does not exists!", LoggedNameLength(name), name);
    else if (frame < 0 || frame >= ref.record->frameCount)
        WriteRunLogOnce("res \"%.*s\" invalid frame(%d)!", LoggedNameLength(name), name, frame);
    return ref;
}

void UIObject::RemoveImage(const char* name, BOOL release)
{
    PaintModule* paint = GetPaintModule();
    if (!paint || !name)
        return;
    // The resource key comes from the image's reference, so it must be fetched before RemoveImage
    // drops the image. Without `release` the resource data stays loaded.
    if (release) {
        ImageRef ref{};
        paint->GetImageRef(&ref, name, 0);
        if (ResourceModule* resources = GetResourceModule())
            resources->Release(ref.key);
    }
    paint->RemoveImage(name);
}

BOOL UIObject::SaveAsPps(const char* name, const char* path)
{
    // Frame 0 is asked for only to reach the record; the encoder is given the whole record. An
    // unknown name is logged by GetImageRef and ends in FALSE.
    const ImageRef ref = GetImageRef(name, 0);
    if (!ref.record || !path)
        return FALSE;
    const uint8_t header[32] = {};
    const std::vector<uint8_t> encoded = PpsEncode(*ref.record, header, 6);
    // An empty result means that encoding failed, and no file is written.
    if (encoded.empty())
        return FALSE;
    return PpsWriteFile(encoded, path) ? TRUE : FALSE;
}

const BYTE* UIObject::GetResourceData(const char* name)
{
    ResourceModule* resources = GetResourceModule();
    if (!resources || !name)
        return nullptr;
    const ResourceKey key = MakeResourceKey(name);
    // Existence is checked first, so an unknown name gives null without a call to GetData.
    return resources->Exists(key) ? resources->GetData(key) : nullptr;
}

void UIObject::DrawImageToBackground(const ImageRef& ref, int32_t x, int32_t y, int32_t width, int32_t height,
                                     double angle)
{
    PaintModule* paint = GetPaintModule();
    if (!paint)
        return;
    // Width and height fall back to the screen size separately: on an 800 x 600 screen, width 0
    // and height 100 draw 800 x 100.
    paint->DrawImageToBackground(ref, x, y, width > 0 ? width : paint->GetWidth(),
                                 height > 0 ? height : paint->GetHeight(), angle);
}

void UIObject::ClearBackground(COLORREF color)
{
    if (PaintModule* paint = GetPaintModule())
        paint->ClearBackground(color);
}

void UIObject::RedrawAll()
{
    if (ObjectModule* objects = GetObjectModule())
        objects->RedrawAll();
}

//---- Input ----

void UIObject::AddListenerBinding(DWORD eventId, const ObjectEvent& words)
{
    if (InputModule* input = GetInputModule())
        input->AddListenerBinding(eventId, words);
}

void UIObject::RemoveListenerBinding(DWORD eventId)
{
    if (InputModule* input = GetInputModule())
        input->RemoveListenerBinding(eventId);
}

DWORD UIObject::SetInputListener(DWORD id)
{
    InputModule* input = GetInputModule();
    // 0 is also the answer when there is no input module.
    return input ? input->SetInputListener(id) : 0;
}

void UIObject::SetModalObject(DWORD id)
{
    if (InputModule* input = GetInputModule())
        input->SetModalObject(id);
}

void UIObject::RefreshHover()
{
    if (InputModule* input = GetInputModule())
        input->RefreshHover();
}

//---- Objects ----

GameObject* UIObject::CreateObject()
{
    ObjectModule* objects = GetObjectModule();
    // The calling object is passed along to the module here, and in the picture and canvas
    // versions below.
    return objects ? objects->CreateObject(this) : nullptr;
}

PictureObject* UIObject::CreatePicture(const ImageRef& ref)
{
    ObjectModule* objects = GetObjectModule();
    return objects ? objects->CreatePicture(ref, this) : nullptr;
}

CanvasObject* UIObject::CreateCanvas(int32_t width, int32_t height, DWORD keyColor)
{
    ObjectModule* objects = GetObjectModule();
    return objects ? objects->CreateCanvas(width, height, keyColor, this) : nullptr;
}

GameObject* UIObject::FindObjectByName(const char* name)
{
    ObjectModule* objects = GetObjectModule();
    return objects ? objects->FindObjectByName(name) : nullptr;
}

GameObject* UIObject::FindObject(DWORD id)
{
    ObjectModule* objects = GetObjectModule();
    // Null for an id that is no longer found. Code that must remember an object can keep its id
    // and ask again, as ToolTip does with its targets.
    return objects ? objects->FindObject(id) : nullptr;
}

void UIObject::DeleteObject(GameObject* object, BOOL later)
{
    if (!object)
        return;
    // Hidden and refreshed now, so that it leaves the screen at once although the object lives on
    // until the timed action deletes it. The caller's pointer stays usable only until then.
    if (later) {
        object->Hide();
        object->Refresh();
        DeleteLater(object, nullptr);
        return;
    }
    // The immediate way: sent, where StepDeleteLater posts the same message. The id goes with the
    // pointer in both.
    if (GetCore())
        GetCore()->SendMessage(MODULE_ID_OBJECT, OBJECT_MSG_DELETE, ParamOf(object), object->GetId());
}

//---- Sounds ----

DWORD UIObject::PlaySound(const char* name, int32_t plays, const ObjectEvent* endEvent)
{
    MusicModule* music = GetMusicModule();
    // Without a music module the end event is not sent from here; the caller just gets 0.
    return music ? music->PlaySoundByName(name, plays, endEvent) : 0;
}

void UIObject::StopSound(DWORD channel)
{
    if (MusicModule* music = GetMusicModule())
        music->Stop(channel);
}

void UIObject::PlayChannel(DWORD channel, BOOL restart)
{
    if (MusicModule* music = GetMusicModule())
        music->Restart(channel, restart);
}

void UIObject::PauseSound(DWORD channel)
{
    if (MusicModule* music = GetMusicModule())
        music->Pause(channel);
}

void UIObject::ReleaseSound(const char* name)
{
    if (MusicModule* music = GetMusicModule())
        music->UnloadSound(name);
}

void UIObject::StopAllSounds()
{
    if (MusicModule* music = GetMusicModule())
        music->StopAll();
}

void UIObject::SetSoundOff(BOOL off)
{
    if (MusicModule* music = GetMusicModule())
        music->SetMuted(off);
}

//---- Timed-action groups and stops ----

ActionGroup* UIObject::PostGroup(DWORD message)
{
    ObjectModule* objects = GetObjectModule();
    // The group is taken from the module at once, so the caller has a handle for StopGroup, while
    // the step itself begins only when the posted message is handled.
    ActionGroup* group = objects ? objects->NewActionGroup() : nullptr;
    // The core needs no test of its own: a group can only come from a module that was found
    // through it.
    if (group)
        GetCore()->PostMessage(MODULE_ID_OBJECT, message, ParamOf(group), 0);
    return group;
}

// BeginGroup opens a sequence, NextGroup starts its following step and EndGroup closes it. Actions
// started between two of these calls belong to that step, so the calls must be made in this order,
// as in ToolTip::FadeIn.
ActionGroup* UIObject::BeginGroup() { return PostGroup(OBJECT_MSG_BEGIN_GROUP); }
ActionGroup* UIObject::NextGroup() { return PostGroup(OBJECT_MSG_NEXT_GROUP); }

void UIObject::EndGroup()
{
    if (GetCore())
        GetCore()->PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_END_GROUP, 0, 0);
}

void UIObject::StopGroup(ActionGroup* group)
{
    // The id is read now and travels with the pointer, because the group is a pool item and may
    // have been handed out again by the time the message is handled. The group must therefore
    // still be valid when this is called.
    if (GetCore() && group)
        GetCore()->PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_STOP_GROUP, ParamOf(group), group->id);
}

void UIObject::StopObjectActions(DWORD id)
{
    // Posted like the group messages, so a caller that replaces an object's actions calls this
    // first and starts the new ones afterwards.
    if (GetCore())
        GetCore()->PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_STOP_OBJECT, id, 0);
}

void UIObject::StopAction(uint64_t id)
{
    if (GetCore())
        GetCore()->PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_STOP_ACTION, static_cast<DWORD>(id), 0);
}

//---- Cursor and focus ----

void UIObject::SetCursorHandle(HCURSOR cursor)
{
    if (InputModule* input = GetInputModule())
        input->SetCursorHandle(cursor);
}

// Cursor files cannot be loaded yet: the display layer has only the system cursors.
void UIObject::SetCursorFromFile(const char*) { LogUnavailable("SetCursorFromFile"); }

void UIObject::SetCursorVisible(BOOL visible)
{
    if (InputModule* input = GetInputModule())
        input->SetCursorVisible(visible);
}

// These two are second names for AddListenerBinding and RemoveListenerBinding and act on the same
// bindings.
void UIObject::BindListenerEvent(DWORD eventId, const ObjectEvent& words) { AddListenerBinding(eventId, words); }
void UIObject::UnbindListenerEvent(DWORD eventId) { RemoveListenerBinding(eventId); }

void UIObject::SetFocusObject(DWORD id)
{
    if (InputModule* input = GetInputModule())
        input->SetFocusObject(id);
}

// The same listener as SetInputListener sets, so a call to either replaces what the other set.
DWORD UIObject::SetListenerObject(DWORD id) { return SetInputListener(id); }

InputState* UIObject::GetInputState(InputState* out)
{
    *out = InputState{};
    // The state was reset beforehand, so without an input module the caller reads default values.
    if (InputModule* input = GetInputModule())
        input->GetInputState(out);
    return out;
}
