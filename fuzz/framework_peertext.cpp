// Feeds arbitrary bytes, as another player's chat text, through the peer-text sanitiser into
// the chat view's markup reader, between a sender style before it and a line's end after it,
// as the system layer writes a received line. Whatever the bytes, the line may hold no link
// but the one of its own end, no object but faces, and no text beyond the chat box's cap.

#include "bench/engine/richtext_scene.h"
#include "engine/objects/CanvasObject.h"
#include "engine/richtext/RichTextElement.h"
#include "framework/app/PeerText.h"
#include "framework/panels/ChatView.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// One view for every input, cleared after each: a received line is read into a view that
// holds the lines before it.
struct ChatScene {
    ChatScene()
    {
        view = new CChatView();
        scene.root->AddToScene(view);
        view->Create(200, 120, RICH_SCROLLBARS | RICH_KEEP_IN_VIEW | RICH_SELECTABLE | RICH_LINKS, 512);
        view->MoveTo(320, 240);
        view->Show();
        view->SetMaxFontSize(300); // as a server notice leaves it
    }
    RichTextBenchScene scene;
    CChatView* view = nullptr;
};

ChatScene& Scene()
{
    static ChatScene* scene = new ChatScene();
    return *scene;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string safe = SanitizePeerText(text);
    Check(SanitizePeerText(safe) == safe); // what it keeps is kept again as it stands
    ChatScene& scene = Scene();
    CChatView& view = *scene.view;
    view.ResetTextStyle();
    view.AddText(("<c=255,e=b,s=240>" + safe + "<>\r\n<e=l>end<>").c_str());
    int links = 0;
    for (RichElement* e = view.GetHead(); e; e = e->next) {
        Check(!(e->flags & ELEMENT_OBJECT) || e->dwObjectId != 0);
        if (!(e->flags & ELEMENT_OBJECT)) {
            Check(e->height <= 30);
            links += (e->flags & ELEMENT_LINK_FIRST) != 0;
        }
    }
    Check(links == 1);
    view.Clear();
    scene.scene.Step();
    return 0;
}
