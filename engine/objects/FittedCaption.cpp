/*
 * Finds the largest font and the letter spacing with which a caption fills a box, and shortens the
 * caption when it cannot fit. Widths are reckoned in bytes, each half the font height wide, so a
 * two-byte character is as wide as it is high. FitText computes a layout, writes it to the style
 * and starts again with a shorter text while the font is too small.
 */
#include "engine/objects/FittedCaption.h"

#include <algorithm>
#include <cstring>

namespace {

// Here a byte of 0x80 or more starts a two-byte character.
bool IsDoubleByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

int32_t Length(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

int32_t MakeEven(int32_t value) { return value - (value & 1); }

// Shortens a text of more than four bytes with two dots, never splitting a character
// whose two bytes are both 0x80 or more.
void CutWithDots(char* text, int32_t n)
{
    // Counts the high bytes among the last four to find a character boundary. An odd count means
    // the fourth byte from the end is the second half of a character, so the cut starts one byte
    // later. "abcdef" has none and becomes "ab..".
    int32_t k = 0;
    for (int32_t i = n - 4; i < n; ++i)
        k += IsDoubleByte(text[i]) ? 1 : 0;
    if ((5 - k) % 2 == 0) {
        text[n - 3] = text[n - 2] = '.';
        text[n - 1] = '\0';
    } else {
        text[n - 4] = text[n - 3] = '.';
        text[n - 2] = '\0';
    }
}

struct CharCounts {
    int32_t single = 0; // one-byte characters after the first
    int32_t dual = 0;   // two-byte characters after the first
    int32_t characters = 0;
    bool allDouble = true;
};

// The first character is left out of both counts because spacing lies between characters.
CharCounts CountCharacters(const char* text, int32_t n)
{
    CharCounts counts;
    for (int32_t i = 0; i < n; ++counts.characters) {
        const bool dual = IsDoubleByte(text[i]);
        counts.allDouble = counts.allDouble && dual;
        if (i > 0)
            ++(dual ? counts.dual : counts.single);
        i += dual ? 2 : 1;
    }
    return counts;
}

} // namespace

POINT FitText(int32_t W, int32_t H, char* text, TextFitBox* box, int32_t padXArg, int32_t padYArg, int32_t fixedHeight)
{
    TextStyle& style = box->style;
    int32_t n = Length(text);
    bool cut = false;
    int32_t x = 0, y = 0;
    while (n > 0) {
        int32_t padX = padXArg, padY = padYArg;
        // Without a given padding, half the font size stays free on each side: W = 100 and n = 8
        // give s = 20, a text 80 wide and a padding of 10.
        int32_t s = padXArg ? 2 * (W - 2 * padX) / n : 2 * W / (n + 2);
        const int32_t m = padYArg ? H - 2 * padY : static_cast<int32_t>(H * 2 / 3.0);
        s = std::min(s, m);
        if (!padXArg)
            padX = s / 2;
        if (!padYArg)
            padY = s / 4;

        int32_t height = MakeEven(fixedHeight ? fixedHeight : s);
        style.nHeight = height;
        const int32_t minSize = std::max(12, std::min(W, H) / 5);

        if (fixedHeight) {
            // Shortens until the text fits at the fixed height: with dots above four bytes, then
            // down to the first character, then to nothing.
            while (W - 2 * padX - height * n / 2 < 0) {
                if (n <= 2) {
                    text[0] = '\0';
                    return POINT{0, 0};
                }
                if (n <= 4)
                    text[IsDoubleByte(text[0]) ? 2 : 1] = '\0';
                else
                    CutWithDots(text, n);
                cut = true;
                n = Length(text);
            }
        }

        const CharCounts counts = CountCharacters(text, n);
        // A two-byte character takes two units of pitch. For four of them in a 100 x 24 box the
        // height is 16, units are 6, pitch is 3 and x is 9.
        const int32_t units = counts.single + 2 * counts.dual;
        const int32_t half = height * n / 2;
        int32_t margin = std::max(padX, (W - half) / (units + 2));
        y = (H - height) / 2;
        int32_t pitch = units == 0 ? 0 : (W - 2 * margin - half) / units;
        int32_t rowSpace = 0;
        x = (W - units * pitch - half) / 2;

        // Tries two equal lines, kept if the font gets no smaller. Four two-byte characters in a
        // 60 x 60 box get 12 in one line but 20 in two, with y = 6 and a row space of 8.
        if (n % 4 == 0 && counts.allDouble && !cut && !fixedHeight) {
            int32_t s2 = padXArg ? 4 * (W - 2 * padX) / n : 2 * W / (n / 2 + 2);
            const int32_t m2 = padYArg ? (H - 2 * padY) / 2 : H / 3;
            s2 = std::min(s2, m2);
            if (!padXArg)
                padX = s2 / 2;
            if (!padYArg)
                padY = s2 / 2;
            if (s2 >= height) {
                height = MakeEven(s2);
                const int32_t lineUnits = counts.characters - 2;
                const int32_t quarter = height * n / 4;
                margin = std::max(padX, (W - quarter) / (lineUnits + 2));
                y = std::max(padYArg, (H - 2 * height) / 3);
                // With one character per line lineUnits is 0, so the division must be skipped.
                pitch = n <= 4 ? 0 : (W - 2 * margin - quarter) / lineUnits;
                rowSpace = H - 2 * (height + y);
                x = (W - lineUnits * pitch - quarter) / 2;
            }
        }

        style.nHeight = height;
        style.nPitch = pitch;
        style.nRowSpace = rowSpace;
        style.nLeftMargin = x;

        if (height < minSize && n > 4 && !fixedHeight) {
            CutWithDots(text, n);
            cut = true;
            n = Length(text);
            // Fewer bytes allow a larger font, so everything is worked out again; the cut flag
            // keeps a shortened text on one line.
            continue;
        }
        break;
    }
    return POINT{x, y};
}
