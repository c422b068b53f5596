#include "platform/image/StbDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS IMAGE_MAX_SIDE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <climits>

bool DecodeWithStb(const uint8_t* data, size_t size, DecodedImage* out) {
    if (size > size_t(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!rgba) return false;
    out->width = uint32_t(w);
    out->height = uint32_t(h);
    out->alphaValid = channels == 2 || channels == 4;
    DecodedFrame frame;
    frame.delay = 0;
    frame.pixels.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        const stbi_uc* p = rgba + i * 4;
        uint8_t* q = frame.pixels.data() + i * 4;
        q[0] = p[2], q[1] = p[1], q[2] = p[0];
        q[3] = out->alphaValid ? p[3] : 255;
    }
    stbi_image_free(rgba);
    out->frames.push_back(std::move(frame));
    return true;
}
