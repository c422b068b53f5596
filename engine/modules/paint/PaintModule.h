#pragma once

#include "engine/core/EngineModule.h"
#include "engine/modules/ModuleMessages.h"
#include "engine/modules/paint/DecodeAhead.h"
#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/ImageRef.h"
#include "engine/modules/paint/PixelTarget.h"
#include "engine/modules/resource/ResourceKey.h"
#include "engine/util/MemPool.h"

#include <map>

class ResourceModule;
class Sprite;
struct DrawRecord;
struct RenderFrame;

// The category suffix of image resources.
constexpr const char* IMAGE_CATEGORY = ".imge";

// The engine's painter (module 1003): decodes image resources once into a cache keyed by
// ResourceKey, hands out references to them and draws the object module's frames. This is
// the abstract base; GdiPaintModule draws. UI thread only.
class PaintModule : public EngineModule {
public:
    PaintModule();
    ~PaintModule() override;

    //---- Module interface ----

    // Finds the resource module and makes the record pool; 0 without a resource module.
    int Load() override;
    // Releases every cached image.
    void Unload() override;
    // Drains the messages and updates the frame-rate counter.
    void Update() override;
    DWORD GetId() override { return MODULE_ID_PAINT; }
    const char* GetName() override { return "PaintModule"; }
    // 1033 and 1035; the result is always 0.
    int OnMessage(DWORD message, EngineParam p1, EngineParam p2) override;
    DWORD GetQueueLimit() override { return 999999; }

    //---- Painter interface, in slot order ----

    // Updates per second, averaged over up to 100 updates.
    virtual double GetFps() const;
    virtual void SetSize(int32_t width, int32_t height) = 0;
    // Draws the frame and releases it (draw records, rectangles and frame).
    virtual void RenderFrame(struct RenderFrame* frame) = 0;
    virtual void DrawSprite(DrawRecord* record, Sprite* sprite) = 0;
    // A reference to frame `frame` of the image `name` + ".imge", loading it when needed;
    // all zero when there is no such image.
    virtual ImageRef* GetImageRef(ImageRef* out, const char* name, int32_t frame);
    // The cached record of a full resource name, loading it when needed; null if none.
    // Owned by the cache.
    virtual ImageRecord* GetImage(const char* fullName);
    // Decodes the resource and caches it; 1 on success.
    virtual int LoadImage(const ResourceKey& key) = 0;
    virtual int LoadImageByName(const char* fullName);
    // Caches a copy of ref's image under name + ".imge" as well.
    virtual void AddImageCopy(const ImageRef& ref, const char* name);
    virtual void DrawImageToBackground(const ImageRef& ref, int32_t x, int32_t y, int32_t width, int32_t height,
                                       double angle) = 0;
    virtual void ClearBackground(COLORREF color) = 0;
    virtual PixelTarget* GetBackground(PixelTarget* out) = 0;
    virtual int32_t GetWidth() const { return m_nWidth; }
    virtual int32_t GetHeight() const { return m_nHeight; }
    // Fills out from image data of an extension (its ResourceKeyFirstHash); 1 when decoded.
    virtual int DecodeImage(const BYTE* data, DWORD size, DWORD extensionHash, ImageRecord* out);
    // The pps decoder; the decoded byte size, or 0 (also for images with a pps block).
    virtual DWORD DecodePps(const BYTE* data, DWORD size, ImageRecord* out);
    virtual void CloneImage(ImageRecord* destination, const ImageRecord* source) = 0;
    virtual DWORD GetLastSerial() const { return m_dwSerial; }
    // Caches a copy of the record's fields under the key (its buffers now belong to the
    // cache); a key already cached keeps its image and the new one is released.
    virtual void AddImage(ResourceKey key, ImageRecord* record);
    virtual void RemoveImage(const char* name);
    // Re-points a stale handle by its key; 1 when it may be drawn in this frame.
    virtual int ReloadSprite(Sprite* sprite);
    // Frees what the record owns.
    virtual void ReleaseImage(ImageRecord* record) = 0;

    size_t GetCachedImageCount() const { return m_images.size(); }
    DWORD GetScreenDepth() const { return m_dwScreenDepth; }

protected:
    // The cached record of a key, or null.
    ImageRecord* FindImage(const ResourceKey& key) const;
    ResourceModule* GetResources() const { return m_pResources; }
    static void Repoint(Sprite* sprite, ImageRecord* record);

    DWORD m_dwScreenDepth = 32;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nViewCenterX = 0;
    int32_t m_nViewCenterY = 0;

private:
    ResourceModule* m_pResources = nullptr;
    DWORD m_dwPrevUpdate = 0;
    double m_dFpsAccumulator = 0.0;
    DWORD m_dwUpdateCount = 0;
    DWORD m_dwSerial = 1;
    std::map<ResourceKey, ImageRecord*, ResourceKeyOrder> m_images;
    MemPool m_recordPool;
    bool m_bPoolReady = false;
    // Decodes the pixels of the pictures loaded without them, ahead of their first draw.
    DecodeAhead m_decodeAhead;
};
