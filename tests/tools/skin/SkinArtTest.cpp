// The default skin's art as a player reads it: digits that fill the pitch the client sets them
// at, faces with nothing written under them (the chat bubbles' tails are checked where the
// table places them, in the card table's bubble tests).

#include "tests/support/engine/DefaultSkin.h"

#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/resource/ResourceKey.h"
#include "platform/win/Gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A decoded skin picture, read pixel by pixel.
class SkinPicture {
public:
    SkinPicture(ResourceModule& resources, const std::string& name) : m_name(name)
    {
        m_bLoaded = DecodeSkinImage(resources, name, &m_record) && ImageBytesPerPixel(m_record) == 4 &&
                    m_record.framesPerRow == 1;
    }
    ~SkinPicture() { FreeImageRecord(&m_record); }
    SkinPicture(const SkinPicture&) = delete;
    SkinPicture& operator=(const SkinPicture&) = delete;

    bool Loaded() const { return m_bLoaded; }
    int Width() const { return m_record.width; }
    int Height() const { return m_record.height; }
    int Frames() const { return m_record.frameCount; }
    // B, G, R, A of a pixel of a frame.
    const uint8_t* Pixel(int frame, int x, int y) const
    {
        return m_record.pixels + ((size_t(frame) * m_record.height + size_t(y)) * m_record.width + size_t(x)) * 4;
    }
    bool Inked(int frame, int x, int y) const { return Pixel(frame, x, y)[3] >= 128; }
    // The glyph's own colour, not its dark outline: what shows of it on the dark table.
    bool Bright(int frame, int x, int y) const
    {
        const uint8_t* p = Pixel(frame, x, y);
        return p[3] >= 128 && std::max({p[0], p[1], p[2]}) >= 128;
    }

private:
    std::string m_name;
    ImageRecord m_record{};
    bool m_bLoaded = false;
};

class SkinArt : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(6, LoadDefaultSkin(m_resources)) << "the packs in " << DefaultSkinFolder(); }

    ResourceModule m_resources;
};

struct DigitStrip {
    const char* name;
    int glyphs; // frames read: the digits, and "+" and "-" where the strip has them
};

// Every strip the client draws numbers with. Each glyph stands at the frame's width from the
// next: a number text's cell is two frames wide and a digit takes half of it, a glyph-metrics
// text (style bit 0x10, the match texts) takes each glyph at its own width, and no caller sets
// a spacing of its own. What a glyph leaves bare at its sides is the gap inside a number.
// clang-format off
const DigitStrip kDigitStrips[] = {
    {"digit_red", 10},        {"digiti_Clock", 10},   {"digit_Pen", 12},            {"digit_Pen2", 10},
    {"digit_basescore", 10},  {"ScoreDigit", 10},     {"digit_restcard", 10},       {"digit_waitmatchstart", 10},
    {"digit_MatchRank", 10},  {"digitUserRank", 10},  {"digitUserRest", 10},
};
// clang-format on

TEST_F(SkinArt, DigitsAndSignsFillThePitchTheyAreSetAt)
{
    for (const DigitStrip& strip : kDigitStrips) {
        SkinPicture picture(m_resources, strip.name);
        ASSERT_TRUE(picture.Loaded()) << strip.name;
        ASSERT_EQ(strip.glyphs, picture.Frames()) << strip.name;
        const int pitch = picture.Width();
        // About the gap between two digits of a printed number: an eighth of the pitch, and
        // the thin outline of both.
        const int allowed = 2 + pitch / 8;
        for (int f = 0; f < strip.glyphs; ++f) {
            int left = pitch, right = -1;
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = 0; x < pitch; ++x)
                    if (picture.Bright(f, x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_LE(left, right) << strip.name << " frame " << f << " is blank";
            const int gap = left + (pitch - 1 - right);
            EXPECT_LE(gap, allowed) << strip.name << " frame " << f << ": its ink spans columns " << left << " to "
                                    << right << " of " << pitch << ", so two of them stand " << gap << " px apart";
        }
    }
}

// The faces of the face index, by name (GBK).
std::vector<std::string> FaceNames(ResourceModule& resources)
{
    std::vector<std::string> names;
    const BYTE* data = resources.GetData(MakeResourceKey("表情索引.text"));
    if (!data)
        return names;
    std::stringstream items(reinterpret_cast<const char*>(data));
    for (std::string item; std::getline(items, item, '|');)
        if (item.find('=') != std::string::npos)
            names.push_back(item.substr(0, item.find('=')));
    return names;
}

TEST_F(SkinArt, FacesCarryNoCaption)
{
    // The chat, the message boxes and the picker's preview show a face at its own 48 x 48;
    // the picker writes the face's code beside it. The face fills its cell but for a margin,
    // so the bottom rows, where a name would be written under it, stay bare.
    constexpr int kBottomBand = 4;
    const std::vector<std::string> names = FaceNames(m_resources);
    ASSERT_EQ(77u, names.size());
    for (const std::string& name : names) {
        SkinPicture picture(m_resources, "pqf" + name);
        ASSERT_TRUE(picture.Loaded()) << name;
        for (int f = 0; f < picture.Frames(); ++f) {
            int inked = 0;
            for (int y = picture.Height() - kBottomBand; y < picture.Height(); ++y)
                for (int x = 0; x < picture.Width(); ++x)
                    inked += picture.Inked(f, x, y);
            EXPECT_EQ(0, inked) << "pqf" << GbkToUtf8Lossy(name) << " frame " << f << " has ink under its face";
        }
    }
}

} // namespace
