#include "engine/richtext/RichTextEvents.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectModule.h"

#include <cstring>

char* CopyEventText(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

DWORD PostTextEvent(GameObject& sender, DWORD targetId, DWORD eventId, const char* text)
{
    ObjectModule* module = sender.IsRegistered() ? sender.GetModule() : nullptr;
    if (!module || targetId == 0 || eventId == 0)
        return 0;
    char* copy = CopyEventText(text);
    // The module frees the copy if the target is gone by the time the event is delivered.
    if (module->PostTextEvent(ObjectEvent{targetId, eventId, ParamOf(copy), 0}))
        return 1;
    delete[] copy;
    return 0;
}
