#include "tools/skingen/SkinOutput.h"

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFormat.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path Utf8Path(const Text& text) { return fs::path(text); }

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::vector<uint8_t>*>(closure)->insert(static_cast<std::vector<uint8_t>*>(closure)->end(), data,
                                                        data + length);
    return CAIRO_STATUS_SUCCESS;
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

void SkinOutput::WritePng(const fs::path& path, const Picture& picture)
{
    std::vector<uint8_t> bytes;
    if (cairo_surface_write_to_png_stream(picture.Surface(), AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot code " + path.string());
    Write(path, bytes);
}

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
