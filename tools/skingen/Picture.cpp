#include "tools/skingen/Picture.h"

#include <cstring>
#include <stdexcept>

Picture::Picture(int width, int height, int frames, const FrameDraw& draw)
    : m_nWidth(width), m_nHeight(height), m_nFrames(frames),
      m_pSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height * frames))
{
    if (cairo_surface_status(m_pSurface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a drawing surface");
    for (int f = 0; f < frames; ++f) {
        cairo_t* cr = cairo_create(m_pSurface);
        cairo_translate(cr, 0, double(f) * height);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
        draw(cr, f);
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(cairo_status_to_string(status));
    }
    cairo_surface_flush(m_pSurface);
}

Picture::~Picture() { cairo_surface_destroy(m_pSurface); }

std::vector<uint8_t> Picture::StraightPixels() const
{
    const int rows = m_nHeight * m_nFrames;
    const int stride = cairo_image_surface_get_stride(m_pSurface);
    const uint8_t* data = cairo_image_surface_get_data(m_pSurface);
    std::vector<uint8_t> out(size_t(m_nWidth) * rows * 4);
    uint8_t* dst = out.data();
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = data + size_t(y) * stride;
        for (int x = 0; x < m_nWidth; ++x, dst += 4) {
            uint32_t argb;
            std::memcpy(&argb, row + x * 4, 4);
            const uint32_t a = argb >> 24;
            auto channel = [&](int shift) {
                const uint32_t c = (argb >> shift) & 0xFF;
                return uint8_t(a ? (c * 255 + a / 2) / a : 0);
            };
            dst[0] = channel(0);
            dst[1] = channel(8);
            dst[2] = channel(16);
            dst[3] = uint8_t(a);
        }
    }
    return out;
}
