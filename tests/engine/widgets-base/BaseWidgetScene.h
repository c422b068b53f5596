#pragma once

#include "engine/modules/paint/ImageRecord.h"
#include "tests/engine/objects/ObjectTestScene.h"
#include "tests/engine/paint/PaintTestImages.h"

#include <list>
#include <vector>

// The object scene (an engine on a manual clock with the resource, object and paint
// modules, a view that equals the painter's 160 x 120 surface and a root UIObject as the
// creator of everything), with hand-built images that the test owns.
class BaseWidgetScene : public ObjectTestScene {
protected:
    void TearDown() override
    {
        ObjectTestScene::TearDown();
        for (ImageRecord& image : images)
            FreeImageRecord(&image);
    }

    // A reference to the whole of a new true-colour image of 0xAARRGGBB pixels (all frames).
    ImageRef AddImage(uint16_t w, uint16_t h, const std::vector<uint32_t>& argb, uint16_t frames = 1)
    {
        images.push_back(TrueColorImage(w, h, argb, frames, IMAGE_ALPHA));
        ImageRecord& record = images.back();
        record.serial = 7;
        return WholeImageRef(&record);
    }

    std::list<ImageRecord> images;
};
