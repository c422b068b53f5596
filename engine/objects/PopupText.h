#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The text layout of the engine's message popup: lines and the canvas size they need.

// The pieces of the text between line feeds, in order; a final line feed opens no further
// line, and an empty or null text has none.
std::vector<std::string> SplitPopupLines(const char* text);

struct PopupSize {
    int32_t width;
    int32_t height;
};

// The height a line takes wrapped to a width.
using LineHeightFunction = std::function<int32_t(const std::string& line, int32_t width)>;

// Width 200 and height 70 plus the lines' wrapped heights; while the width is below the
// height (integer width / height below 0.8) and below 500 the width grows by 50 and the
// lines are measured again.
PopupSize FitPopupSize(const std::vector<std::string>& lines, const LineHeightFunction& lineHeight);
