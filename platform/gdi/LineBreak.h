#pragma once

#include <cstdint>

// Where a line of GBK text may end, the one rule of every line breaker: the engine's (the font
// renderer's layout, the canvas's centred lines, rich text) and the web page's words. A
// character is keyed by its byte, or lead x 256 + trail for a double-byte one, as the fonts key
// their glyphs; 0 stands for one that is no character (a picture, a line break) or that GBK lacks.
//
// A broken number reads as another number: a run of digits stays whole with the character
// after it (its unit), with the digits on both sides of a '.' or ',' and with a sign before
// it. A line begins with no closing punctuation and ends with no opening punctuation.
// A run that no line can hold is still broken by the caller where it overflows, so nothing
// is lost.
class LineBreakRule {
public:
    // Whether the line may end before `next`, after the characters added so far.
    bool AllowsBreakBefore(uint32_t next) const;
    // `ch` now ends the line.
    void Add(uint32_t ch)
    {
        m_before2 = m_before;
        m_before = ch;
    }

private:
    uint32_t m_before2 = 0;
    uint32_t m_before = 0;
};

// The key of the character of `size` bytes (1 or 2) at `text`.
uint32_t LineBreakKey(const char* text, int size);
