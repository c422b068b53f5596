#pragma once

#include "platform/win/Types.h"

#include <cstdint>

// Element flags: kind and style of one element of rich text.
constexpr DWORD ELEMENT_SINGLE_BYTE = 0x0001;
constexpr DWORD ELEMENT_DOUBLE_BYTE = 0x0002;
constexpr DWORD ELEMENT_OBJECT = 0x0008; // embedded object; dwObjectId holds its id
constexpr DWORD ELEMENT_ITALIC = 0x0010;
constexpr DWORD ELEMENT_UNDERLINE = 0x0020;
constexpr DWORD ELEMENT_BOLD = 0x0080;
constexpr DWORD ELEMENT_LINK_TEXT = 0x0100; // a click opens the run of such elements
constexpr DWORD ELEMENT_BUTTON = 0x0200;    // with ELEMENT_OBJECT: a clickable image button
constexpr DWORD ELEMENT_LINK_FIRST = 0x0400;
constexpr DWORD ELEMENT_LINK_LAST = 0x0800;
constexpr DWORD ELEMENT_LINE_BREAK = 0x1000;
constexpr DWORD ELEMENT_LINK = 0x2000; // element of a link made by a link tag
constexpr DWORD ELEMENT_NOT_DRAWN = 0x4000;
constexpr DWORD ELEMENT_HIDDEN = 0x8000; // skipped by layout, drawing and hit tests

// One character, line break or embedded object of a rich text box, allocated from the
// box's pool. Layout coordinates: x right, y down; elements sit on the bottom of their line.
struct RichElement {
    int32_t x;
    int32_t y;
    uint16_t width;
    uint16_t height;
    int32_t lineTop;
    uint32_t spacing; // extra pixels after the element
    DWORD flags;
    char text[4];     // the character's one or two bytes, zero-filled
    DWORD dwObjectId; // ELEMENT_OBJECT only
    COLORREF color;
    const char* face; // entry of the box's face table, or null
    RichElement* next;

    bool IsShown() const { return (flags & ELEMENT_HIDDEN) == 0; }
    bool IsObject() const { return (flags & ELEMENT_OBJECT) != 0; }
    bool IsLineBreak() const { return (flags & ELEMENT_LINE_BREAK) != 0; }
    // Width plus spacing: the advance of the layout cursor.
    int32_t Advance() const { return int32_t{width} + static_cast<int32_t>(spacing); }
    int32_t Bottom() const { return y + height; }
    // Height of the element's line: bottom minus line top.
    int32_t LineHeight() const { return y + height - lineTop; }
};
