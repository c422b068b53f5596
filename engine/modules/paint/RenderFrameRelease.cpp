#include "engine/modules/paint/RenderFrameRelease.h"

#include "engine/modules/paint/RenderFrame.h"
#include "engine/util/MemPool.h"

void ReleaseRenderFrame(RenderFrame* frame)
{
    if (!frame)
        return;
    for (DrawRecord* record = frame->pFirst; record;) {
        DrawRecord* next = record->pNext;
        if (frame->pDrawPool)
            frame->pDrawPool->Free(record);
        record = next;
    }
    delete[] frame->pDirtyRects;
    delete frame;
}
