#include "tools/skingen/Loose.h"

#include "tools/skingen/Widgets.h"

#include <string>

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A 24-bit bottom-up device-independent bitmap file of an opaque picture.
std::vector<uint8_t> Bmp(const Picture& picture)
{
    const std::vector<uint8_t> pixels = picture.StraightPixels();
    const int w = picture.Width(), h = picture.Height();
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put(out, uint32_t(54 + stride * h), 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, uint32_t(w), 4);
    Put(out, uint32_t(h), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, uint32_t(stride * h), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = pixels.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x)
            out.insert(out.end(), row + x * 4, row + x * 4 + 3);
        out.resize(out.size() + size_t(stride - w * 3), 0);
    }
    return out;
}

const char kSkinIni[] = "[CommColors]\r\n"
                        "TitleText=255 255 255\r\n"
                        "AdvHeader=8 88 53\r\n"
                        "AdvText=0 0 0\r\n"
                        "AdvBk=225 241 229\r\n"
                        "AdvGrid=216 230 217\r\n"
                        "PlayerViewHeader=255 255 255\r\n"
                        "PlayerViewText=0 0 0\r\n"
                        "WaitBarfg=242 193 78\r\n"
                        "WaitBarbg=30 107 58\r\n"
                        "\r\n"
                        "[BitmapResource]\r\n"
                        "CommDlgBK=CommDlgBK.bmp\r\n";

} // namespace

void DrawLooseFiles(SkinOutput& out)
{
    out.SkinFile(u8"skin.ini", std::vector<uint8_t>(kSkinIni, kSkinIni + sizeof kSkinIni - 1));
    Picture wait(320, 120, 1, [](cairo_t* cr, int) {
        cairo_rectangle(cr, 0, 0, 320, 120);
        FillVertical(cr, 0, 120, Hex(0xF6F9F2), Hex(0xD6E8D0));
        cairo_rectangle(cr, 0, 0, 320, 6);
        SetColor(cr, Palette::kFrame);
        cairo_fill(cr);
    });
    out.SkinFile(u8"CommDlgBK.bmp", Bmp(wait));
    Picture advert(240, 180, 1, [](cairo_t* cr, int) {
        cairo_rectangle(cr, 0, 0, 240, 180);
        FillVertical(cr, 0, 180, Hex(0xE5F1E1), Hex(0xC8E0C4));
        LabelText(cr, 240, 180, Str(u8"欢迎来到牌桌"), Palette::kGold, 24);
    });
    out.SkinFile(u8"advertback.bmp", Bmp(advert));
}
