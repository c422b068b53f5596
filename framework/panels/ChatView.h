#pragma once

#include "engine/richtext/RichTextBox.h"

#include <string>

// The chat text of the chat box: a rich text box with its own text-style reset, background
// slices, scroll-bar place, link opening and its own reading of the chat markup ("s=" sizes,
// the growth of bold text, self-named links and '#' faces). UI thread only.
class CChatView : public RichTextBox {
public:
    CChatView() = default;
    ~CChatView() override = default;

    using RichTextBox::Resize;

    // The engine's, with the vertical scroll bar 5 pixels further right.
    void Resize(int32_t width, int32_t height) override;
    // A frame wider than itself is drawn as its left half, a stretched 2-pixel middle and
    // its right half; otherwise stretched whole.
    void DrawBackImage(ImageRef ref, int32_t x, int32_t y, int32_t width, int32_t height) override;
    DWORD ReadStyleTag(const std::string& body) override;
    // A tag or code with '#': the face "pqf" + the four bytes after its first byte, when the
    // skin has it; other tags go to the engine's reader.
    DWORD ReadObjectTag(const std::string& body) override;
    // A target in the program folder's temp\ opens that folder through the shell's openable
    // folders; a web address opens through the application's web page opener, signed where
    // the signing rule allows; anything else is refused.
    void OpenLink(const char* url) override;
    // The selection goes too.
    void OnFocusLost() override;

    //---- Own operation ----

    // Black 宋体 12, weight 400, not italic, not underlined; the emphasis flags stay.
    virtual void ResetTextStyle();

private:
    // The text between the tag being read and the next "<>" made a link to itself.
    void ReadSelfNamedLink();
};
