#include "framework/panels/FramePart.h"

#include "engine/objects/CanvasObject.h"

void DrawFramePart(CanvasObject* pCanvas, const ImageRef& frame, const FramePiece& source, const FramePiece& target)
{
    if (!pCanvas || !frame.record || source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0)
        return;
    ImageRef piece = frame;
    piece.x = frame.x + source.x;
    piece.y = frame.y + source.y;
    piece.width = source.w;
    piece.height = source.h;
    pCanvas->DrawImage(&piece, target.x, target.y, target.w, target.h, 0.0, 1.0);
}
