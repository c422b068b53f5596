/*
 * Copies a text to the heap and posts its pointer as an event parameter, deleting the copy when
 * the post fails.
 */
#include "engine/text/RichTextEvents.h"

#include "engine/objects/GameObject.h"

#include <cstring>

char* CopyEventText(const char* text)
{
    // A null text is copied as an empty string.
    const size_t length = text ? std::strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

DWORD PostTextEvent(GameObject& sender, DWORD targetId, DWORD eventId, const char* text)
{
    char* copy = CopyEventText(text);
    if (sender.PostEvent(ObjectEvent{targetId, eventId, ParamOf(copy), 0}))
        return 1;
    delete[] copy;
    return 0;
}
