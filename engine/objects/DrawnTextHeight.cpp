#include "engine/objects/DrawnTextHeight.h"

#include "engine/objects/CanvasObject.h"

#include <string>
#include <string_view>

int32_t MeasureDrawnTextHeight(CanvasObject* canvas, const char* text, int32_t width)
{
    // A space gives each empty line between the first and the last drawn one a character,
    // which the measure counts at the font's height as drawing does; blank lines after the
    // last text draw nothing and need no room.
    const std::string_view given = text ? text : "";
    const size_t lastDrawn = given.find_last_not_of("\r\n");
    std::string measured;
    for (size_t i = 0; i < given.size(); ++i) {
        measured += given[i];
        if (given[i] == '\n' && lastDrawn != std::string_view::npos && i + 1 < lastDrawn &&
            (given[i + 1] == '\n' || given[i + 1] == '\r'))
            measured += ' ';
    }
    return canvas->MeasureTextHeight(measured.c_str(), width);
}
