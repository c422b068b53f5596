#include "engine/text/TextCut.h"

#include "engine/text/FontRenderer.h"

#include <cstring>

namespace {

constexpr const char* ELLIPSIS = "...";
// How far past a "<" the layout looks for the ">" of a tag.
constexpr size_t TAG_REACH = 256;

// The bytes from `text` that a cut keeps or drops together: a tag, or one character (two
// bytes for a lead byte with its trail).
size_t StepSize(const char* text)
{
    if (text[0] == '<') {
        for (size_t j = 1; j <= TAG_REACH && text[j] != '\0'; ++j)
            if (text[j] == '>')
                return j + 1;
    }
    return static_cast<unsigned char>(text[0]) >= 0x81 && text[1] != '\0' ? 2 : 1;
}

} // namespace

std::string CutTextToWidth(FontRenderer& renderer, const char* text, int width)
{
    const std::string whole = text ? text : "";
    TextStyle style{};
    renderer.GetStyle(&style);
    auto fits = [&](const std::string& s) {
        renderer.SetStyle(&style); // tags of a measured text leave their effect
        int measured = 0, height = 0;
        renderer.MeasureText(0, 0, s.c_str(), &measured, &height);
        return measured <= width;
    };
    std::string cut;
    if (fits(whole)) {
        cut = whole;
    } else {
        // The longest start that fits with the dots, else without them.
        bool dotted = false;
        for (size_t end = 0; end < whole.size(); end += StepSize(whole.c_str() + end)) {
            std::string start = whole.substr(0, end);
            start.erase(start.find_last_not_of(' ') + 1);
            if (!fits(start + ELLIPSIS))
                break;
            cut = start + ELLIPSIS;
            dotted = true;
        }
        if (!dotted) {
            for (size_t end = StepSize(whole.c_str()); end <= whole.size() && fits(whole.substr(0, end));
                 end += StepSize(whole.c_str() + end))
                cut = whole.substr(0, end);
        }
    }
    renderer.SetStyle(&style);
    return cut;
}
