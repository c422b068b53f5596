#include "tools/skingen/SkinOutput.h"

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFormat.h"

#include <png.h>

#include <csetjmp>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path Utf8Path(const Text& text) { return fs::path(text); }

void AppendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The picture's straight (not premultiplied) pixels as an 8-bit PNG, RGB when every pixel is
// opaque and RGBA otherwise (as cairo's own writer chooses), with unfiltered rows: the client
// decodes every skin picture at start-up, and libpng undoes the "up" and Paeth filters an
// adaptive writer picks one byte at a time. Unfiltered, these drawn pictures decode in about
// half the time and pack no larger.
std::vector<uint8_t> PngBytes(const Picture& picture)
{
    const std::vector<uint8_t> pixels = picture.StraightPixels(); // B, G, R, A
    const int width = picture.Width(), height = picture.Height() * picture.Frames();
    bool opaque = true;
    for (size_t i = 3; i < pixels.size() && opaque; i += 4)
        opaque = pixels[i] == 255;
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * width * 4;
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("the PNG writer failed");
    }
    png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_set_bgr(png);
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // the alpha byte is left out
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace

const char* SkinOutput::PackName(Pack pack)
{
    switch (pack) {
    case Pack::Frame:
        return "frame";
    case Pack::Common:
        return "common";
    case Pack::Rule:
        return "rule";
    case Pack::Chat:
        return Str(u8"聊天框资源包");
    case Pack::Faces:
        return "pqface_ruru";
    case Pack::SmallFaces:
    default:
        return "pqfaces_ruru";
    }
}

SkinOutput::SkinOutput(fs::path stage, fs::path skins, fs::path hall)
    : m_stage(std::move(stage)), m_skins(std::move(skins)), m_hall(std::move(hall))
{
    for (int p = 0; p < int(Pack::Count); ++p) {
        const fs::path folder = PackFolder(Pack(p));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    fs::create_directories(m_skins);
}

fs::path SkinOutput::PackFolder(Pack pack) const
{
    return m_stage / Utf8Path(Text(reinterpret_cast<const char8_t*>(PackName(pack))));
}

void SkinOutput::Write(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    if (fs::exists(path))
        throw std::runtime_error("written twice: " + path.string());
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    ++m_nFiles;
}

void SkinOutput::WritePng(const fs::path& path, const Picture& picture) { Write(path, PngBytes(picture)); }

void SkinOutput::Image(Pack pack, const Text& name, const Picture& picture)
{
    if (picture.Frames() == 1 && picture.Delays().empty() && !picture.HasAnchor())
        WritePng(PackFolder(pack) / Utf8Path(name + u8".png"), picture);
    else
        Write(PackFolder(pack) / Utf8Path(name + u8".pps"), PpsBytes(picture));
}

void SkinOutput::Data(Pack pack, const Text& fileName, const std::vector<uint8_t>& bytes)
{
    Write(PackFolder(pack) / Utf8Path(fileName), bytes);
}

void SkinOutput::SkinFile(const Text& fileName, const std::vector<uint8_t>& bytes)
{
    const fs::path path = m_skins / Utf8Path(fileName);
    fs::remove(path);
    Write(path, bytes);
}

void SkinOutput::SkinPng(const Text& fileName, const Picture& picture)
{
    const fs::path path = m_skins / Utf8Path(fileName);
    fs::remove(path);
    WritePng(path, picture);
}

void SkinOutput::HallPng(const Text& relativePath, const Picture& picture)
{
    const fs::path path = m_hall / Utf8Path(relativePath);
    fs::remove(path);
    WritePng(path, picture);
}

std::vector<uint8_t> PpsBytes(const Picture& picture)
{
    std::vector<uint8_t> pixels = picture.StraightPixels();
    bool translucent = false;
    for (size_t i = 3; i < pixels.size() && !translucent; i += 4)
        translucent = pixels[i] != 255;
    std::vector<uint32_t> delays = picture.Delays();
    ImageRecord record{};
    record.width = uint16_t(picture.Width());
    record.height = uint16_t(picture.Height());
    record.pixels = pixels.data();
    record.byteSize = uint32_t(pixels.size());
    record.colorKey = NO_COLOR_KEY;
    record.frameCount = uint16_t(picture.Frames());
    record.flags = translucent ? IMAGE_ALPHA : 0;
    if (!delays.empty()) {
        delays.resize(size_t(picture.Frames()), delays.back());
        record.flags |= IMAGE_DURATIONS;
        record.durations = delays.data();
    }
    if (picture.HasAnchor()) {
        record.flags |= IMAGE_ANCHOR;
        record.anchorX = picture.Anchor().first;
        record.anchorY = picture.Anchor().second;
    }
    record.framesPerRow = 1;
    std::vector<uint8_t> bytes = PpsEncode(record, nullptr, PPS_MODE_BEST);
    if (bytes.empty())
        throw std::runtime_error("the pps encoder refused a picture");
    return bytes;
}
