#pragma once
// The texts and pictures now standing in the engine's canvases, as they were drawn: a watcher
// of the engine's drawing (engine/text/DrawnText.h) that keeps each object's glyphs and
// pictures until their pixels are cleared, and the layout faults they show. Watches from its
// making to its end; UI thread only.

#include "engine/text/DrawnText.h"

#include <map>
#include <string>
#include <vector>

class DrawnTexts : public DrawnTextWatcher {
public:
    DrawnTexts();
    ~DrawnTexts() override;
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;

    // One line of a text: the glyphs of one layout on one row, with those of the layouts right
    // after it that go on along the row (a text drawn a character at a time), in drawing order.
    struct Line {
        DWORD dwLayout = 0;     // of its first glyph
        DWORD dwLastLayout = 0; // of its last
        RECT rc{};              // the union of its cells, in the object's pixels
        std::string text;
        bool Holds(const DrawnGlyph& g) const
        {
            return rc.bottom == g.rcCell.bottom && g.rcCell.left >= rc.left && g.rcCell.right <= rc.right &&
                   g.dwLayout >= dwLayout && g.dwLayout <= dwLastLayout;
        }
    };

    // The glyphs standing in the object, in drawing order.
    const std::vector<DrawnGlyph>& GlyphsOf(DWORD dwObjectId) const;
    // Its lines, in drawing order.
    std::vector<Line> LinesOf(DWORD dwObjectId) const;
    // The pictures standing in the object: images smaller than its width x height both ways
    // (the ground it is drawn on spans it, or one side of it).
    std::vector<RECT> PicturesOf(DWORD dwObjectId, int nWidth, int nHeight) const;

    // What is wrong with the texts of an object of width x height, one fault a line (empty
    // when nothing is): a glyph cut by the object's edge, two glyphs over each other, a
    // line over a picture it does not lie inside, a number broken over two lines, a line that
    // begins with closing punctuation.
    std::string FaultsOf(DWORD dwObjectId, int nWidth, int nHeight) const;

    void OnGlyph(const DrawnGlyph& glyph) override;
    void OnImage(DWORD dwObjectId, const RECT& rc) override;
    void OnErased(DWORD dwObjectId, const RECT& rc) override;

private:
    struct Drawn {
        std::vector<DrawnGlyph> glyphs;
        std::vector<RECT> images;
    };
    std::map<DWORD, Drawn> m_drawn;
};
