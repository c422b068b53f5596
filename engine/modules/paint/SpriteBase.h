#pragma once

#include "platform/win/Types.h"

// The abstract picture handle that objects embed; the painter draws it.
class SpriteBase {
public:
    SpriteBase() = default;
    SpriteBase(const SpriteBase&) = default;
    SpriteBase& operator=(const SpriteBase&) = default;
    virtual ~SpriteBase() = default;

    // 0: the painter draws the handle itself.
    virtual int HasCustomDraw() const = 0;
    // 1 when the pixel at (x, y) of the source rectangle is drawn.
    virtual int IsOpaqueAt(int32_t x, int32_t y) const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int IsValid() const { return 1; }
};
