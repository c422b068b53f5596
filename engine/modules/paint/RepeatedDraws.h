#pragma once

#include "engine/modules/paint/DrawTransform.h"
#include "engine/modules/paint/ImageRecord.h"

#include <unordered_map>
#include <vector>

class ScaledImageCache;

// Draws of one picture at one place with the full alpha rule, with nothing else drawn over
// that place between them (the stacked cards of a closed hand, dealt in turn with the other
// hands). From the third such draw on, the picture's opaque pixels leave what the second left
// (its colour less one) and its clear ones leave everything, so only the pixels of partial
// alpha still change anything: those draws take a twin of the picture that keeps just those
// pixels and is clear elsewhere, which the vector rows skip. Every pixel comes out as drawing
// the picture itself would make it.
class RepeatedDraws {
public:
    RepeatedDraws() = default;
    ~RepeatedDraws();
    RepeatedDraws(const RepeatedDraws&) = delete;
    RepeatedDraws& operator=(const RepeatedDraws&) = delete;

    // The picture for this draw into the composition: image itself, or its twin when two
    // draws before it were the same with nothing drawn over their place since. The twin lives
    // until Forget or Clear.
    const ImageRecord& Choose(const ImageRecord& image, const DrawTransform& t, int32_t sx, int32_t sy, int32_t sw,
                              int32_t sh, double opacity, uint32_t tint, ScaledImageCache& cache);
    // Something was drawn that may have touched any pixel, or a frame begins: the next draw
    // repeats nothing.
    void Break() { m_recent.clear(); }
    // Frees the twin of record (with what the cache made of it).
    void Forget(const ImageRecord* record, ScaledImageCache& cache);
    void Clear(ScaledImageCache& cache);

private:
    struct Draw {
        const ImageRecord* image = nullptr;
        uint32_t serial = 0;
        int32_t sx = 0, sy = 0, sw = 0, sh = 0;
        DrawTransform t{};
        double opacity = 0;
        uint32_t tint = 0;
        bool operator==(const Draw& other) const;
    };
    // The twin of image, made now when it has none or its serial changed; null when it
    // cannot be made.
    const ImageRecord* TwinOf(const ImageRecord& image, ScaledImageCache& cache);

    // A draw of the frame whose place nothing else has been drawn over since.
    struct Recent {
        Draw draw;
        RECT bound; // the pixels it may touch
        int count;  // how often it was drawn there in a row
    };
    static constexpr size_t kMaxRecent = 8;

    std::vector<Recent> m_recent; // oldest first
    std::unordered_map<const ImageRecord*, ImageRecord> m_twins;
};
