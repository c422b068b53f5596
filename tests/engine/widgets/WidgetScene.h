#pragma once

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/InputModule.h"
#include "engine/objects/ObjectModule.h"
#include "tests/engine/paint/PaintTestImages.h"
#include "tests/engine/window/EngineWindowHarness.h"

#include <algorithm>
#include <deque>
#include <vector>

// Widgets on the headless engine window (200 x 150 at 0, 0), driven by mouse and key messages
// posted to the window as the display layer would post them. Every step is followed by
// kSettleMs of frames: more than one object-module interval, so the input events have
// reached the widgets when it returns.
class WidgetScene {
public:
    static constexpr DWORD kSettleMs = 25;

    // An opaque image of `frames` frames of w x h stacked downwards; frame k is filled with
    // the colour 0xFF000000 + k + 1. With `clearLeft` the left half of every frame is
    // transparent (alpha 0).
    ImageRef Image(uint16_t w, uint16_t h, uint16_t frames, bool clearLeft = false)
    {
        std::vector<uint32_t> argb(size_t(w) * h * frames);
        for (size_t i = 0; i < argb.size(); ++i) {
            const size_t frame = i / (size_t(w) * h);
            const bool clear = clearLeft && (i % w) < size_t(w / 2);
            argb[i] = clear ? 0 : 0xFF000000u + uint32_t(frame) + 1;
        }
        if (argb.empty())
            argb.push_back(0); // an empty image still gets a buffer
        ImageRecord& record = m_images.records.emplace_back(
            TrueColorImage(w, h, argb, frames, clearLeft ? IMAGE_ALPHA | IMAGE_TRANSPARENT : 0));
        record.serial = 1;
        return WholeImageRef(&record);
    }

    // The same image known to the painter by name (GetImageRef finds it).
    void Name(const ImageRef& ref, const char* name) { h.Painter()->AddImageCopy(ref, name); }

    // Registers the object under the root.
    template <typename T> T* Add(T* object)
    {
        h.Objects()->AddObject(object, h.Root());
        return object;
    }

    // A registered object that records what it receives, not placed and not hit.
    ProbeObject* Owner() { return Add(new ProbeObject); }

    // How many events with this id the probe saw.
    static size_t Count(const ProbeObject* probe, DWORD eventId)
    {
        return static_cast<size_t>(std::count_if(probe->seen.begin(), probe->seen.end(),
                                                 [&](const ProbeObject::Seen& s) { return s.eventId == eventId; }));
    }

    void Move(LONG x, LONG y, WPARAM keys = 0) { Post(WM_MOUSEMOVE, keys, x, y); }
    void Down(LONG x, LONG y) { Post(WM_LBUTTONDOWN, MK_LBUTTON, x, y); }
    void Up(LONG x, LONG y) { Post(WM_LBUTTONUP, 0, x, y); }
    void Click(LONG x, LONG y)
    {
        Move(x, y);
        Down(x, y);
        Up(x, y);
    }
    // Press at one point, move there with the button held in `steps` moves, release there.
    void Drag(LONG x0, LONG y0, LONG x1, LONG y1, int steps = 1)
    {
        Move(x0, y0);
        Down(x0, y0);
        for (int i = 1; i <= steps; ++i)
            Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, MK_LBUTTON);
        Up(x1, y1);
    }
    void Key(WPARAM key)
    {
        h.Post(WM_KEYDOWN, key, 1);
        h.Post(WM_KEYUP, key, 1 | 0xC0000000);
        h.Advance(kSettleMs);
    }
    void Frames(DWORD ms) { h.Advance(ms); }

private:
    void Post(UINT message, WPARAM wParam, LONG x, LONG y)
    {
        h.Post(message, wParam, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        h.Advance(kSettleMs);
    }

    // Outlives the window, whose objects draw from the records.
    struct Images {
        ~Images()
        {
            for (ImageRecord& record : records)
                FreeImageRecord(&record);
        }
        std::deque<ImageRecord> records;
    } m_images;

public:
    EngineWindowHarness h;
};
