#pragma once

#include "engine/richtext/RichEditBox.h"
#include "engine/richtext/RichTextBox.h"
#include "engine/richtext/RichTextEvents.h"
#include "tests/engine/objects/ObjectTestScene.h"
#include "tests/engine/paint/PaintTestImages.h"

#include <string>

// The object scene with a 14-pixel rich text font and two pictures: "face" (10 x 10, three
// frames) and "big" (400 x 300).
class RichTextScene : public ObjectTestScene {
protected:
    static constexpr int32_t kFont = 14;

    void SetUp() override
    {
        ObjectTestScene::SetUp();
        root->SetIntProperty(5, kFont);
        AddPicture("face", 10, 10, 3);
        AddPicture("big", 400, 300, 1);
    }

    void AddPicture(const char* name, uint16_t w, uint16_t h, uint16_t frames)
    {
        ImageRecord image = TrueColorImage(w, h, std::vector<uint32_t>(size_t(w) * h * frames, 0xFF804020), frames, 0);
        image.serial = 1;
        paint->AddImageCopy(WholeImageRef(&image), name);
        FreeImageRecord(&image);
    }

    // A registered box of w x h centred on the view.
    template <typename Box = RichTextBox> Box* MakeBox(int32_t w, int32_t h, DWORD style)
    {
        auto* box = new Box();
        root->AddToScene(box);
        box->Create(w, h, style, 0);
        box->MoveTo(kWidth / 2, kHeight / 2);
        box->Show();
        return box;
    }

    RichEditBox* MakeEdit(int32_t w, int32_t h, DWORD style)
    {
        auto* box = new RichEditBox();
        root->AddToScene(box);
        box->Create(w, h, style);
        box->MoveTo(kWidth / 2, kHeight / 2);
        box->Show();
        return box;
    }

    // The box's elements as text: characters as they are, objects as "[obj]".
    static std::string Visible(RichTextBox* box)
    {
        std::string text;
        for (const RichElement* e = box->GetHead(); e; e = e->next)
            text += e->IsObject() ? std::string("[obj]") : std::string(e->text);
        return text;
    }

    static int32_t Count(RichTextBox* box)
    {
        int32_t n = 0;
        for (const RichElement* e = box->GetHead(); e; e = e->next)
            ++n;
        return n;
    }
};
