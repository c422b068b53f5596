#pragma once
// What the text layouts and the canvases draw, told to a watcher: the screen checks (every
// text inside its box, no text over another or over a picture, numbers whole on their line)
// read each glyph's object, cell and bytes, and where each picture went, from here instead
// of guessing them from pixels. Nobody watches in the program. UI thread only.

#include "platform/win/Types.h"

// One drawn character (blanks draw nothing and are not told).
struct DrawnGlyph {
    DWORD dwObjectId; // the object whose pixels it went into (the canvas)
    DWORD dwLayout;   // counts the layouts: the glyphs of one text share it
    RECT rcCell;      // in the object's pixels: the pen's advance by the font's height
    char szBytes[3];  // the character's one or two GBK bytes
};

class DrawnTextWatcher {
public:
    virtual ~DrawnTextWatcher() = default;
    virtual void OnGlyph(const DrawnGlyph& glyph) = 0;
    // An image was drawn into the object's pixels: the bounds of the pixels it changed.
    virtual void OnImage(DWORD dwObjectId, const RECT& rc) = 0;
    // The rectangle of the object's pixels was cleared or its buffer made anew: what was
    // drawn there is gone.
    virtual void OnErased(DWORD dwObjectId, const RECT& rc) = 0;
};

// The watcher now told, or null (the default). Not owned.
DrawnTextWatcher* GetDrawnTextWatcher();
void SetDrawnTextWatcher(DrawnTextWatcher* pWatcher);
