#pragma once
// A chat box of the default skin in an engine window of the UI thread, and readers of what
// its view holds.

#include <string>
#include <vector>

#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/richtext/HyperLink.h"
#include "engine/richtext/InlineObject.h"
#include "framework/panels/ChatBox.h"
#include "framework/panels/ChatView.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/support/engine/DefaultSkin.h"

struct ChatScene {
    ChatScene()
    {
        auto* resources = dynamic_cast<ResourceModule*>(h.Window().GetGameCore()->FindModule(MODULE_ID_RESOURCE));
        EXPECT_EQ(6, resources ? LoadDefaultSkin(*resources) : 0);
        box = new CChatBox;
        h.Objects()->AddObject(box, h.Root());
        box->MoveTo(300, 200);
        box->SetSize(250, 300);
        box->Create();
        view = box->GetView();
    }

    // One element of the view as a test reads it.
    struct Piece {
        std::string text; // the character, or the object's description
        int size;
        COLORREF color;
        DWORD flags;
        std::string link; // the link a first link element starts, else empty
    };

    std::vector<Piece> Pieces()
    {
        std::vector<Piece> out;
        for (RichElement* e = view->GetHead(); e; e = e->next) {
            Piece p{e->text, e->height, e->color, e->flags, ""};
            if (e->IsObject())
                if (auto* object = dynamic_cast<InlineObject*>(h.Objects()->FindObject(e->dwObjectId)))
                    p.text = object->GetDescription();
            if (const auto it = view->GetObjectMap().find(e); it != view->GetObjectMap().end() && !e->IsObject())
                if (auto* link = dynamic_cast<HyperLink*>(h.Objects()->FindObject(it->second)))
                    p.link = link->GetLinkText();
            out.push_back(p);
        }
        return out;
    }

    // The characters and object descriptions in order.
    std::string Text()
    {
        std::string text;
        for (const Piece& p : Pieces())
            text += p.text;
        return text;
    }

    // The first piece showing `text`.
    Piece Find(const std::string& text)
    {
        for (const Piece& p : Pieces())
            if (p.text == text)
                return p;
        ADD_FAILURE() << "no " << text << " in " << Text();
        return Piece{};
    }

    std::vector<std::string> Links()
    {
        std::vector<std::string> links;
        for (const Piece& p : Pieces())
            if (!p.link.empty())
                links.push_back(p.link);
        return links;
    }

    EngineWindowHarness h{RECT{0, 0, 640, 480}};
    CChatBox* box = nullptr;
    CChatView* view = nullptr;
};
