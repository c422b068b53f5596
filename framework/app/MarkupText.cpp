#include "framework/app/MarkupText.h"

std::string EscapeMarkup(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '<' || c == '>' || c == '#')
            out += '#';
        out += c;
    }
    return out;
}

std::string CanvasText(const std::string& text)
{
    static const std::string kFullWidthLess = "＜";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '<')
            out += kFullWidthLess;
        else
            out += c;
    }
    return out;
}
