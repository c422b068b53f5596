/*
 * Splits a message into lines and searches for a popup size that is not taller than wide, as far
 * as the width limit allows.
 */
#include "engine/objects/PopupText.h"

#include <cstring>

namespace {

constexpr int32_t POPUP_START_WIDTH = 200;
constexpr int32_t POPUP_MAX_WIDTH = 500;
constexpr int32_t POPUP_WIDTH_STEP = 50;
constexpr int32_t POPUP_BASE_HEIGHT = 70;

// Each line is measured anew, because its wrapped height depends on the width. Without lines the
// base height of 70 remains.
int32_t PopupHeight(const std::vector<std::string>& lines, const LineHeightFunction& lineHeight, int32_t width)
{
    int32_t height = POPUP_BASE_HEIGHT;
    for (const std::string& line : lines)
        height += lineHeight(line, width);
    return height;
}

} // namespace

std::vector<std::string> SplitPopupLines(const char* text)
{
    std::vector<std::string> lines;
    if (!text)
        return lines;
    const char* p = text;
    while (*p) {
        const char* end = std::strchr(p, '\n');
        if (!end) {
            lines.emplace_back(p);
            break;
        }
        // Neighbouring line feeds give an empty line: "a\n\nb" becomes "a", "" and "b".
        lines.emplace_back(p, end);
        p = end + 1;
    }
    return lines;
}

PopupSize FitPopupSize(const std::vector<std::string>& lines, const LineHeightFunction& lineHeight)
{
    PopupSize size{POPUP_START_WIDTH, PopupHeight(lines, lineHeight, POPUP_START_WIDTH)};
    // The integer ratio width / height is below 0.8 exactly while the width is below the height.
    while (size.width < size.height && size.width < POPUP_MAX_WIDTH) {
        // If the lines take 300 at width 200, 240 at 250 and 200 at 300, the sizes tried are 200
        // by 370, 250 by 310 and 300 by 270, where it stops.
        size.width += POPUP_WIDTH_STEP;
        size.height = PopupHeight(lines, lineHeight, size.width);
    }
    return size;
}
