// Feeds arbitrary bytes to the chat markup reader of a rich text box with links, pictures
// and selection, then lays out, hit-tests, selects and trims what it made; an edit box reads
// the same bytes as pasted text.

#include "bench/engine/richtext_scene.h"
#include "engine/objects/CanvasObject.h"
#include "engine/richtext/RichEditBox.h"
#include "engine/richtext/RichTextBox.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

RichTextBenchScene& Scene()
{
    static RichTextBenchScene* scene = new RichTextBenchScene();
    return *scene;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RichTextBenchScene& scene = Scene();
    // Zero-terminated, cut at the first zero byte as the reader sees it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* box = new RichTextBox();
    scene.root->AddToScene(box);
    box->Create(200, 120, RICH_SELECTABLE | RICH_LINKS | RICH_KEEP_IN_VIEW | RICH_URL_LOAD, 0);
    box->MoveTo(320, 240);
    box->Show();
    box->SetMaxLines(3);
    box->AddText(text.c_str());
    box->AddText(text.c_str());
    const RECT view = box->GetViewRectOnScreen();
    for (LONG y = view.top; y < view.bottom; y += 9) {
        box->OnMouseMove(view.left + (y * 7) % 200, y);
        box->OnDoubleClick(view.left + (y * 13) % 200, y);
    }
    box->SelectAll();
    (void)box->GetSelectionText();
    box->ScrollUp();
    box->ScrollDown();
    if (size < 512)
        box->Redraw(false);
    // Embedded objects, links and the selection canvas outlive a deleted box in the scene.
    box->Clear();
    scene.root->DeleteObject(box->GetSelectionCanvas(), FALSE);
    scene.root->DeleteObject(box, FALSE);

    auto* edit = new RichEditBox();
    scene.root->AddToScene(edit);
    edit->Create(200, 16, RICH_SINGLE_LINE | RICH_HISTORY);
    edit->SetMaxLength(64);
    edit->TakeFocus();
    edit->AddText(text.c_str());
    edit->CaretLeft();
    edit->Backspace();
    edit->CaretUp();
    delete[] edit->GetPlainText();
    edit->Clear();
    scene.root->DeleteObject(edit->GetSelectionCanvas(), FALSE);
    scene.root->DeleteObject(edit, FALSE);
    scene.Step();
    return 0;
}
