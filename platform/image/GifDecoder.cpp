/*
 * Turns GIF bytes into full-canvas frames using giflib. DecodeGif opens the file over a memory
 * reader, ReadFrames pulls in the rasters and their extension blocks under a byte budget, and a
 * pass over the saved images decides between one byte per pixel with a palette and four bytes of
 * B, G, R, A. ComposeFrames then draws the frames in file order, because each one builds on what
 * the previous frame's disposal left. GifCloser frees giflib's memory on every way out, but out
 * may be partly filled when decoding fails.
 */
#include "platform/image/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Borrows the caller's bytes. at never passes size, so size - at cannot wrap.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    // Near the end fewer bytes than asked for are returned, and giflib takes the short count as a
    // read error.
    const size_t n = std::min(size_t(length < 0 ? 0 : length), reader->size - reader->at);
    std::memcpy(out, reader->data + reader->at, n);
    reader->at += n;
    return int(n);
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser()
    {
        int error = 0;
        if (gif)
            DGifCloseFile(gif, &error);
    }
};

const ColorMapObject* MapOf(const GifFileType* gif, const SavedImage& image)
{
    // A frame's own map wins over the shared screen map; the result is null when the file has
    // neither.
    return image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
}

// Composes frame after frame onto one canvas of `bytes` per pixel: 1 holds indices of the
// shared map, 4 holds B, G, R, A.
void ComposeFrames(const GifFileType* gif, int bytes, int background, DecodedImage* out)
{
    const size_t w = out->width, h = out->height;
    std::vector<uint8_t> canvas(w * h * bytes, 0), saved;
    if (bytes == 1)
        std::fill(canvas.begin(), canvas.end(), uint8_t(background));
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        // These defaults stand when the frame has no graphics control block: no disposal, no
        // delay, no transparent index.
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(const_cast<GifFileType*>(gif), f, &gcb);
        const ColorMapObject* map = MapOf(gif, image);
        const GifImageDesc& d = image.ImageDesc;
        // Taken before drawing, so that the canvas can go back to its state without this frame.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS)
            saved = canvas;
        for (int y = 0; y < d.Height; ++y) {
            // Frames may stick out of the canvas, so the position is computed in 64 bits and
            // pixels outside are skipped.
            const int64_t cy = int64_t(d.Top) + y;
            if (cy < 0 || cy >= int64_t(h))
                continue;
            for (int x = 0; x < d.Width; ++x) {
                const int64_t cx = int64_t(d.Left) + x;
                if (cx < 0 || cx >= int64_t(w))
                    continue;
                const int index = image.RasterBits[size_t(y) * d.Width + x];
                if (index == gcb.TransparentColor)
                    continue;
                uint8_t* at = canvas.data() + (size_t(cy) * w + size_t(cx)) * bytes;
                if (bytes == 1) {
                    *at = uint8_t(index);
                } else if (map && index < map->ColorCount) {
                    // Reached only for indices inside the map; others leave the canvas as it was.
                    const GifColorType& c = map->Colors[index];
                    at[0] = c.Blue, at[1] = c.Green, at[2] = c.Red, at[3] = 255;
                }
            }
        }
        DecodedFrame frame;
        frame.delay = uint32_t(std::max(gcb.DelayTime, 0));
        // The frame is recorded before its disposal, which affects only the frames after it.
        frame.pixels = PixelBuffer(canvas);
        out->frames.push_back(std::move(frame));
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            // Clears just the frame's own rectangle, to the background index or to alpha 0.
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int64_t cx = int64_t(d.Left) + x, cy = int64_t(d.Top) + y;
                    if (cx < 0 || cy < 0 || cx >= int64_t(w) || cy >= int64_t(h))
                        continue;
                    uint8_t* at = canvas.data() + (size_t(cy) * w + size_t(cx)) * bytes;
                    if (bytes == 1)
                        *at = uint8_t(background);
                    else
                        std::memset(at, 0, 4);
                }
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS && !saved.empty()) {
            canvas = saved;
        }
    }
}

// Every frame becomes a whole canvas: the canvases together with the rasters kept until
// they are composed stay within what a skin can need.
constexpr uint64_t kMaxGifBytes = uint64_t(1) << 27;
// The most frames an image record holds.
constexpr int kMaxGifFrames = 0xFFFF;

// Reads the records as DGifSlurp would, but checks each image descriptor against the cap
// and the budget (its raster and one byte per canvas pixel of each frame so far) before its
// raster is read. rasterBytes: what the rasters take.
bool ReadFrames(GifFileType* gif, uint64_t& rasterBytes)
{
    const uint64_t canvas = uint64_t(gif->SWidth) * uint64_t(gif->SHeight);
    rasterBytes = 0;
    int extensionCount = 0;
    ExtensionBlock* extensions = nullptr;
    // Frees the extension blocks gathered but not yet handed to an image, on success as well as on
    // each early return. It holds references because the list grows later, and because both
    // variables are reset once an image takes the list, so nothing is freed twice.
    struct PendingExtensions {
        int& count;
        ExtensionBlock*& blocks;
        ~PendingExtensions() { GifFreeExtensions(&count, &blocks); }
    } pending{extensionCount, extensions};
    GifRecordType type;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (gif->ImageCount >= kMaxGifFrames || DGifGetImageDesc(gif) == GIF_ERROR)
                return false;
            // DGifGetImageDesc has just appended this image and raised ImageCount, so it is the
            // last one.
            SavedImage& image = gif->SavedImages[gif->ImageCount - 1];
            const GifImageDesc& d = image.ImageDesc;
            if (!ImageSizeAllowed(uint64_t(std::max(d.Width, 0)), uint64_t(std::max(d.Height, 0))))
                return false;
            // Both sides are positive here and the area is at most IMAGE_MAX_AREA, so Width *
            // Height also fits the int passed to DGifGetLine.
            const uint64_t bytes = uint64_t(d.Width) * uint64_t(d.Height);
            rasterBytes += bytes;
            // On a 1000 x 1000 canvas with full-size frames each frame costs 2,000,000 bytes here,
            // so 67 fit in the 134,217,728 allowed and the 68th is refused.
            if (rasterBytes + canvas * uint64_t(gif->ImageCount) > kMaxGifBytes)
                return false;
            image.RasterBits = static_cast<GifByteType*>(std::malloc(bytes)); // freed by DGifCloseFile
            if (!image.RasterBits)
                return false;
            if (d.Interlace) {
                // Interlaced rows arrive in four passes and are stored at their final place: for 8
                // rows the order is 0, 4, 2, 6, 1, 3, 5, 7.
                static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4; ++pass)
                    for (int y = kStart[pass]; y < d.Height; y += kStep[pass])
                        if (DGifGetLine(gif, image.RasterBits + size_t(y) * d.Width, d.Width) == GIF_ERROR)
                            return false;
            } else if (DGifGetLine(gif, image.RasterBits, d.Width * d.Height) == GIF_ERROR) {
                return false;
            }
            // Blocks read before an image belong to it, since a graphics control block precedes
            // its frame. Ownership moves to the image.
            image.ExtensionBlocks = extensions, image.ExtensionBlockCount = extensionCount;
            extensions = nullptr, extensionCount = 0;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            // block[0] is the length of the data that follows it.
            if (block && GifAddExtensionBlock(&extensionCount, &extensions, code, block[0], block + 1) == GIF_ERROR)
                return false;
            for (;;) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
                if (!block)
                    break;
                if (GifAddExtensionBlock(&extensionCount, &extensions, CONTINUE_EXT_FUNC_CODE, block[0], block + 1) ==
                    GIF_ERROR)
                    return false;
            }
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return true;
}

} // namespace

bool DecodeGif(const uint8_t* data, size_t size, DecodedImage* out)
{
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifCloser file{DGifOpen(&reader, ReadFromMemory, &error)};
    GifFileType* gif = file.gif;
    if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0 ||
        !ImageSizeAllowed(uint64_t(gif->SWidth), uint64_t(gif->SHeight)))
        return false;
    uint64_t rasterBytes = 0;
    if (!ReadFrames(gif, rasterBytes) || gif->ImageCount <= 0)
        return false;
    out->width = uint32_t(gif->SWidth);
    out->height = uint32_t(gif->SHeight);

    const ColorMapObject* shared = MapOf(gif, gif->SavedImages[0]);
    bool oneMap = shared != nullptr;
    int transIndex = -1;
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        const ColorMapObject* map = MapOf(gif, image);
        // Maps are compared by address: two local maps with equal colours still count as different
        // and lead to four bytes per pixel.
        if (map != shared)
            oneMap = false;
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        if (DGifSavedExtensionToGCB(gif, f, &gcb) == GIF_OK && gcb.TransparentColor != NO_TRANSPARENT_COLOR) {
            if (transIndex < 0)
                transIndex = gcb.TransparentColor;
            else if (gcb.TransparentColor != transIndex)
                oneMap = false;
        }
    }
    // The rasters are still held while the canvases are built, so both count. At four bytes per
    // pixel, full-size frames of 1000 x 1000 cost 5,000,000 bytes each and 26 fit.
    const uint64_t frameBytes = uint64_t(out->width) * out->height * uint64_t(gif->ImageCount) * (oneMap ? 1 : 4);
    if (frameBytes + rasterBytes > kMaxGifBytes)
        return false;
    if (oneMap) {
        out->palette.resize(size_t(shared->ColorCount) * 3);
        for (int i = 0; i < shared->ColorCount; ++i) {
            out->palette[i * 3] = shared->Colors[i].Red;
            out->palette[i * 3 + 1] = shared->Colors[i].Green;
            out->palette[i * 3 + 2] = shared->Colors[i].Blue;
        }
        out->transparent = transIndex >= 0;
        out->transIndex = transIndex;
        // Uncovered canvas is transparent where the GIF has a transparent index.
        ComposeFrames(gif, 1, transIndex >= 0 ? transIndex : gif->SBackGroundColor, out);
    } else {
        out->alphaValid = true;
        ComposeFrames(gif, 4, 0, out);
    }
    return true;
}
