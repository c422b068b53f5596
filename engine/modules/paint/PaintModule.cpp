#include "engine/modules/paint/PaintModule.h"

#include <cstring>
#include <string>

#include "engine/core/GameCore.h"
#include "engine/modules/paint/DecodedImageRecord.h"
#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/RenderFrame.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/util/EngineLog.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/PngDecoder.h"

namespace {

constexpr int kFormatPps = -1;

// The decoder of an extension hash: a CxImage format code, kFormatPps, or 0 for none.
int FormatOfExtension(DWORD extensionHash)
{
    struct Entry {
        const char* extension;
        int format;
    };
    static const Entry kTable[] = {
        {".bmp", CXIMAGE_FORMAT_BMP},   {".gif", CXIMAGE_FORMAT_GIF}, {".jpg", CXIMAGE_FORMAT_JPG},
        {".jpeg", CXIMAGE_FORMAT_JPG},  {".png", CXIMAGE_FORMAT_PNG}, {".ico", CXIMAGE_FORMAT_ICO},
        {".tif", CXIMAGE_FORMAT_TIF},   {".tga", CXIMAGE_FORMAT_TGA}, {".pcx", CXIMAGE_FORMAT_PCX},
        {".wbmp", CXIMAGE_FORMAT_WBMP}, {".wmf", CXIMAGE_FORMAT_WMF}, {".mng", CXIMAGE_FORMAT_MNG},
        {".pps", kFormatPps},
    };
    for (const Entry& e : kTable)
        if (ResourceKeyFirstHash(e.extension) == extensionHash)
            return e.format;
    return 0;
}

ResourceKey ImageKeyOf(const char* name) { return MakeResourceKey((std::string(name) + IMAGE_CATEGORY).c_str()); }

} // namespace

PaintModule::PaintModule() = default;

PaintModule::~PaintModule()
{
    // Unload releases the images through the painter; this only guards a module that was
    // destroyed without it.
    for (auto& [key, record] : m_images)
        FreeImageRecord(record);
}

int PaintModule::Load()
{
    m_pResources = static_cast<ResourceModule*>(FindModule(MODULE_ID_RESOURCE));
    if (!m_pResources)
        return 0;
    m_recordPool.Init(sizeof(ImageRecord), 64);
    m_bPoolReady = true;
    return 1;
}

void PaintModule::Unload()
{
    for (auto& [key, record] : m_images)
        ReleaseImage(record);
    m_images.clear();
    m_recordPool.Reset();
    m_recordPool.Destroy();
    m_bPoolReady = false;
}

void PaintModule::Update()
{
    DrainMessages();
    const DWORD d = GetLastTick() - m_dwPrevUpdate;
    const double instant = d ? 1000.0 / d : 999.99;
    ++m_dwUpdateCount;
    if (m_dwUpdateCount < 100) {
        m_dFpsAccumulator += instant;
    } else {
        m_dFpsAccumulator = m_dFpsAccumulator - m_dFpsAccumulator * 0.01 + instant;
    }
    m_dwPrevUpdate = GetLastTick();
}

double PaintModule::GetFps() const
{
    if (m_dwUpdateCount == 0)
        return 0.0;
    return m_dwUpdateCount < 100 ? m_dFpsAccumulator / m_dwUpdateCount : m_dFpsAccumulator * 0.01;
}

int PaintModule::OnMessage(DWORD message, EngineParam p1, EngineParam)
{
    switch (message) {
    case PAINT_MSG_RENDER_FRAME:
        RenderFrame(ParamPtr<struct RenderFrame>(p1));
        break;
    case PAINT_MSG_RELEASE_IMAGE:
        if (ImageRecord* record = ParamPtr<ImageRecord>(p1)) {
            ReleaseImage(record);
            delete record;
        }
        break;
    default:
        break;
    }
    return 0;
}

ImageRef* PaintModule::GetImageRef(ImageRef* out, const char* name, int32_t frame)
{
    *out = ImageRef{};
    ImageRecord* record = GetImage((std::string(name) + IMAGE_CATEGORY).c_str());
    if (!record)
        return out;
    out->serial = record->serial;
    out->record = record;
    out->width = record->width;
    out->height = record->height;
    out->frame = record->frameCount ? int32_t(uint32_t(frame) % record->frameCount) : 0;
    out->tint = NO_COLOR_KEY;
    out->key = ImageKeyOf(name);
    return out;
}

ImageRecord* PaintModule::FindImage(const ResourceKey& key) const
{
    auto it = m_images.find(key);
    return it == m_images.end() ? nullptr : it->second;
}

ImageRecord* PaintModule::GetImage(const char* fullName)
{
    const ResourceKey key = MakeResourceKey(fullName);
    if (ImageRecord* record = FindImage(key))
        return record;
    if (!LoadImage(key))
        return nullptr;
    return FindImage(key);
}

int PaintModule::LoadImageByName(const char* fullName) { return LoadImage(MakeResourceKey(fullName)); }

void PaintModule::AddImageCopy(const ImageRef& ref, const char* name)
{
    if (!ref.record)
        return;
    ImageRecord copy{};
    CopyImageRecord(ref.record, &copy, true);
    AddImage(ImageKeyOf(name), &copy);
}

int PaintModule::DecodeImage(const BYTE* data, DWORD size, DWORD extensionHash, ImageRecord* out)
{
    const int format = FormatOfExtension(extensionHash);
    if (format == 0 || !data)
        return 0;
    if (format == kFormatPps)
        return DecodePps(data, size, out) ? 1 : 0;
    DecodedImage image;
    // As pps pictures, true-colour PNGs wait for their first draw; a palette PNG's flags
    // need its pixels.
    if (format == CXIMAGE_FORMAT_PNG && ReadPngTrueColorHeader(data, size, &image)) {
        if (!MakePendingPngRecord(image, data, size, out))
            return 0;
        m_decodeAhead.Add(out->pending->decode);
        return 1;
    }
    switch (DecodeImageFromMemory(data, size, format, &image)) {
    case ImageDecodeResult::Ok:
        return MakeImageRecord(image, format == CXIMAGE_FORMAT_ICO, out) ? 1 : 0;
    case ImageDecodeResult::Unsupported:
        EngineLog("image format %d is not supported", format);
        return 0;
    default:
        return 0;
    }
}

DWORD PaintModule::DecodePps(const BYTE* data, DWORD size, ImageRecord* out)
{
    if (!data)
        return 0;
    ImageRecord record{};
    // The pixels wait for their first draw: a scene loads many pictures it does not show yet.
    const DWORD decoded = PpsDecodeLater(data, size, &record);
    if (!decoded)
        return 0;
    if (record.flags & IMAGE_PPS_BLOCK) {
        FreeImageRecord(&record);
        return 0;
    }
    *out = record;
    if (out->pending)
        m_decodeAhead.Add(out->pending->decode);
    return decoded;
}

void PaintModule::AddImage(ResourceKey key, ImageRecord* record)
{
    ++m_dwSerial;
    record->serial = m_dwSerial;
    record->addedAt = GetLastTick();
    void* item = m_bPoolReady && !m_images.count(key) ? m_recordPool.Alloc(sizeof(ImageRecord)) : nullptr;
    if (!item) {
        // Already cached (the cache keeps its image) or no room: the new one is released.
        ReleaseImage(record);
        return;
    }
    auto* cached = static_cast<ImageRecord*>(item);
    std::memcpy(cached, record, sizeof *record);
    std::memset(record, 0, sizeof *record);
    m_images.emplace(key, cached);
}

void PaintModule::RemoveImage(const char* name)
{
    auto it = m_images.find(ImageKeyOf(name));
    if (it == m_images.end())
        return;
    ReleaseImage(it->second);
    m_recordPool.Free(it->second);
    m_images.erase(it);
}

int PaintModule::ReloadSprite(Sprite* sprite)
{
    if (sprite->GetSerial() <= 1)
        return 0;
    const DWORD now = GetLastTick();
    if (now - sprite->GetLastReloadAt() < 1000)
        return 0;
    sprite->SetLastReloadAt(now);
    ResourceKey key;
    sprite->GetResourceKey(&key);
    if (ImageRecord* record = FindImage(key)) {
        Repoint(sprite, record);
        return 0;
    }
    if (!LoadImage(key))
        return 0;
    Repoint(sprite, FindImage(key));
    return 1;
}

void PaintModule::Repoint(Sprite* sprite, ImageRecord* record)
{
    // The serial is renewed with the record: a handle that kept its old serial would stay
    // invalid and, after this one frame, never be drawn again.
    ImageRef ref;
    sprite->GetRef(&ref);
    ref.record = record;
    ref.serial = record ? record->serial : 0;
    sprite->SetRef(ref);
}
