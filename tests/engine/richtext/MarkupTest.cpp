/*
 * Checks how markup turns into elements: which tags vanish, which stay as plain text, and what
 * style, link or object the rest produce. The table-driven tests make a new box for each row, add
 * the markup and compare the visible text or the last element's style. The link and object tests
 * go on from an element to the scene object behind it, through the ids that the box or the element
 * holds. Box style flags decide whether link tags are honoured, and an edit box treats object tags
 * differently from a text box.
 */
#include "engine/richtext/HyperLink.h"
#include "engine/richtext/InlineObject.h"
#include "tests/engine/richtext/RichTextScene.h"

#include <cstring>

namespace {

class MarkupTest : public RichTextScene {};

// Rows that use these flags differ from rows with style 0 in whether link tags take effect.
constexpr DWORD LINKS = RICH_LINKS | RICH_BACK_COLOR;

TEST_F(MarkupTest, TextTagsAndEscapes)
{
    struct Case {
        const char* markup;
        DWORD style;
        const char* shown;
    };
    // A tag that is unknown, unclosed or lacks a needed value stays as text, while a well-formed
    // one naming a missing picture shows nothing. After # a known character is an escape or a
    // style key, and otherwise the # itself stays. Without the link style url_text still shows its
    // caption, but url_btn falls back to plain text. A lone first byte of a two-byte character at
    // the end is dropped.
    const Case cases[] = {
        {"a<>b", 0, "ab"},
        {"<abc>", 0, "<abc>"},
        {"<abc", 0, "<abc"},
        {"x > y", 0, "x > y"},
        {"##", 0, "#"},
        {"#<", 0, "<"},
        {"#>", 0, ">"},
        {"#/", 0, "/"},
        {"#12", 0, "#12"},
        {"#r", 0, ""},
        {"#q", 0, "#q"},
        {"a#", 0, "a#"},
        {"<notify>", 0, ""},
        {"<url=a/notify/b>", LINKS, ""},
        {"<url_text=abc>", LINKS, "<url_text=abc>"},
        {"<url_text=D:\\tmp,folder>", LINKS, "folder"},
        {"<url_text=D:\\tmp,folder>", 0, "folder"},
        {"<url=http://x.cn>", LINKS, "http://x.cn"},
        {"<z=>", 0, "<z=>"},
        {"<z=missing>", 0, ""},
        {"<z=face,2,40,40>", 0, "[obj]"},
        {"<m=face>", 0, "[obj]"},
        {"<url_btn=x>", LINKS, "<url_btn=x>"},
        {"<url_btn=data,face>", LINKS, "[obj]"},
        {"<url_btn=data,face>", 0, "<url_btn=data,face>"},
        {"a\r\nb", 0, "a\nb"},
        {"\xD6\xD0\xCE\xC4", 0, "\xD6\xD0\xCE\xC4"},
        {"ab\xD6", 0, "ab"},
        {"#\xD6\xD0xyz", 0, "#\xD6\xD0xyz"},
    };
    for (const Case& c : cases) {
        RichTextBox* box = MakeBox(150, 100, c.style);
        box->AddText(c.markup);
        EXPECT_EQ(Visible(box), c.shown) << c.markup;
        root->DeleteObject(box, FALSE);
    }
}

TEST_F(MarkupTest, StyleKeysSetColourSizeFaceAndFlags)
{
    struct Case {
        const char* markup;
        COLORREF color;
        int32_t size;
        const char* face; // null: none
        DWORD flags;
    };
    // The key c is a plain decimal COLORREF, while color is read as hex pairs in red, green, blue
    // order: ff0000 becomes 0x0000FF, and a lone 12 fills only the red byte. Keys are also found
    // inside other values, so type=b turns on bold. A face name runs to a semicolon but not to a
    // comma, hence the name that contains c=255 although the colour is applied too. Sizes stop at
    // 1000, and 0 or less keeps the 14 of the box. The huge number is held at 2^40, whose low 32
    // bits are 0.
    const Case cases[] = {
        {"<c=255>x", 0xFF, kFont, nullptr, 0},
        {"<c=255,e=b,s=240>x", 0xFF, kFont, nullptr, ELEMENT_BOLD},
        {"<url=a?type=b>", 0x010101, kFont, nullptr, ELEMENT_BOLD},
        {"<color=ff0000>x", 0x0000FF, kFont, nullptr, 0},
        {"<color=zz>x", 0, kFont, nullptr, 0},
        {"<color=12>x", 0x12, kFont, nullptr, 0},
        {"#bx", 0xFF0000, kFont, nullptr, 0},
        {"#Gx", 0x00FF00, kFont, nullptr, 0},
        {"<size=5000>x", 0x010101, 1000, nullptr, 0},
        {"<size=0>x", 0x010101, kFont, nullptr, 0},
        {"<size=-7>x", 0x010101, kFont, nullptr, 0},
        {"<e=u,e=i>x", 0x010101, kFont, nullptr, ELEMENT_UNDERLINE | ELEMENT_ITALIC},
        {"<face=黑体;size=20>x", 0x010101, 20, "黑体", 0},
        {"<face=黑体,c=255>x", 0xFF, kFont, "黑体,c=255", 0},
        {"<c=99999999999999>x", static_cast<COLORREF>(int64_t{1} << 40), kFont, nullptr, 0},
    };
    for (const Case& c : cases) {
        RichTextBox* box = MakeBox(150, 100, 0);
        box->AddText(c.markup);
        const RichElement* e = box->GetLastElement();
        ASSERT_NE(e, nullptr) << c.markup;
        EXPECT_EQ(e->color, c.color) << c.markup;
        EXPECT_EQ(e->height, c.size) << c.markup;
        EXPECT_EQ(e->flags & (ELEMENT_BOLD | ELEMENT_UNDERLINE | ELEMENT_ITALIC), c.flags) << c.markup;
        // Text without a face tag must carry a null pointer, not an empty name, and EXPECT_STREQ
        // needs a real string to compare with.
        if (c.face)
            EXPECT_STREQ(e->face, c.face) << c.markup;
        else
            EXPECT_EQ(e->face, nullptr) << c.markup;
        // No tag reaches past its text.
        EXPECT_EQ(box->GetTextColor(), RICH_DEFAULT_COLOR) << c.markup;
        EXPECT_EQ(box->GetFontSize(), kFont) << c.markup;
        EXPECT_EQ(box->GetStyleFlags(), 0u) << c.markup;
        root->DeleteObject(box, FALSE);
    }
}

TEST_F(MarkupTest, EmptyTagRestoresTheStyleTheTextBeganWith)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    // A colour other than the default shows that <> goes back to the box's own style at the start
    // of the text, not to the built-in one.
    box->SetTextColor(0x123456);
    box->AddText("<c=255,e=b>red<>plain");
    const RichElement* e = box->GetHead();
    EXPECT_EQ(e->color, 0xFFu);
    EXPECT_EQ(e->flags & ELEMENT_BOLD, ELEMENT_BOLD);
    EXPECT_EQ(box->GetLastElement()->color, 0x123456u);
    EXPECT_EQ(box->GetLastElement()->flags & ELEMENT_BOLD, 0u);
    EXPECT_EQ(box->GetTextColor(), 0x123456u);
}

TEST_F(MarkupTest, CharacterElementsHaveFixedWidths)
{
    RichTextBox* box = MakeBox(150, 100, 0);
    box->AddText("a\xD6\xD0\n");
    const RichElement* a = box->GetHead();
    EXPECT_EQ(a->width, kFont / 2);
    // The low byte of the flags tells the kind of character. A line break is marked as single-byte
    // as well, with its own flag on top.
    EXPECT_EQ(a->flags & 0xFF, ELEMENT_SINGLE_BYTE);
    EXPECT_EQ(a->next->width, kFont);
    EXPECT_EQ(a->next->flags & 0xFF, ELEMENT_DOUBLE_BYTE);
    EXPECT_EQ(a->next->next->flags & (ELEMENT_LINE_BREAK | ELEMENT_SINGLE_BYTE),
              ELEMENT_LINE_BREAK | ELEMENT_SINGLE_BYTE);
    EXPECT_EQ(RICH_DEFAULT_COLOR, a->color);
}

TEST_F(MarkupTest, LinksCarryFlagsAndAHyperLink)
{
    RichTextBox* box = MakeBox(150, 100, LINKS);
    box->AddText("x<url_text=http://a.cn,ab,face>y");
    const RichElement* a = box->GetHead()->next;
    const RichElement* b = a->next;
    // The mask takes in the first and last flags together, so the equality also proves that a is
    // not marked last, nor b first.
    EXPECT_EQ(a->flags & 0x2C20u, ELEMENT_LINK | ELEMENT_LINK_FIRST | ELEMENT_UNDERLINE);
    EXPECT_EQ(b->flags & 0x2C20u, ELEMENT_LINK | ELEMENT_LINK_LAST | ELEMENT_UNDERLINE);
    EXPECT_EQ(a->color, 0xFF0000u);
    EXPECT_EQ(b->next->color, RICH_DEFAULT_COLOR);
    EXPECT_EQ(b->next->flags & ELEMENT_LINK, 0u);
    // Both characters of the link share one HyperLink. The map holds object ids, not pointers, so
    // the object is looked up through the root.
    ASSERT_EQ(box->GetObjectMap().size(), 1u);
    auto* link = dynamic_cast<HyperLink*>(root->FindObject(box->GetObjectMap().begin()->second));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLinkText(), "http://a.cn");
    EXPECT_NE(link->GetHoverPicture(), nullptr);
    // Starting from the last character must lead to the same object as starting from the first
    // would.
    EXPECT_EQ(box->FindLinkObject(const_cast<RichElement*>(b)), link);
}

TEST_F(MarkupTest, ObjectTagsMakeInlineObjects)
{
    RichTextBox* box = MakeBox(150, 100, LINKS);
    box->AddText("<z=face,2,40,40><z=face,2,40><m=face><url_btn=go,face,20,12><z=big>");
    std::vector<InlineObject*> objects;
    // The markup has no text between its tags, so each element must lead to an InlineObject.
    for (const RichElement* e = box->GetHead(); e; e = e->next) {
        auto* object = dynamic_cast<InlineObject*>(root->FindObject(e->dwObjectId));
        ASSERT_NE(object, nullptr);
        objects.push_back(object);
    }
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0]->GetObjectWidth(), 40);
    // A width without a height is not used, and the picture keeps its own 10 pixels.
    EXPECT_EQ(objects[1]->GetObjectWidth(), 10);
    EXPECT_STREQ(objects[0]->GetDescription(), "[图片]");
    EXPECT_STREQ(objects[2]->GetDescription(), "[图片]");
    // A button describes itself by its data, whereas pictures share one fixed description.
    EXPECT_STREQ(objects[3]->GetDescription(), "go");
    EXPECT_EQ(objects[3]->GetData(), "go");
    EXPECT_EQ(objects[3]->GetObjectHeight(), 12);
    // A picture never asks for more than the view shows.
    EXPECT_LE(objects[4]->GetObjectWidth(), box->GetViewWidth());
    EXPECT_LE(objects[4]->GetObjectHeight(), box->GetViewHeight());
    const RichElement* button = box->GetHead()->next->next->next;
    EXPECT_EQ(button->flags & (ELEMENT_OBJECT | ELEMENT_BUTTON), ELEMENT_OBJECT | ELEMENT_BUTTON);
}

TEST_F(MarkupTest, EditBoxesShowObjectTagsAsText)
{
    RichEditBox* edit = MakeEdit(150, 16, RICH_SINGLE_LINE);
    edit->AddText("<z=face><c=255>x");
    // The object tag stays readable as typed, but the style tag after it is still consumed and
    // colours the x.
    EXPECT_EQ(Visible(edit), "<z=face>x");
    EXPECT_EQ(edit->GetLastElement()->color, 0xFFu);
}

TEST_F(MarkupTest, HostileMarkupStaysBounded)
{
    RichTextBox* box = MakeBox(150, 100, LINKS);
    // The same box is used to the end of the test, so the face names of all steps pile up in one
    // table.
    const std::string longFace = "<face=" + std::string(300, 'F') + ">x";
    box->AddText(longFace.c_str());
    EXPECT_EQ(std::strlen(box->GetLastElement()->face), 31u);
    // A cut never splits a two-byte character.
    std::string wide = "<face=a";
    for (int i = 0; i < 20; ++i)
        wide += "\xD6\xD0";
    // The name is 1 + 20 x 2 = 41 bytes long. The cut at 31 keeps the a and 15 whole two-byte
    // characters.
    box->AddText((wide + ">x").c_str());
    EXPECT_EQ(std::strlen(box->GetLastElement()->face), 31u);
    // More faces than the table holds share its first entry.
    for (int i = 0; i < 30; ++i)
        box->AddText(("<face=f" + std::to_string(i) + ">x").c_str());
    EXPECT_EQ(box->GetFaceCount(), RICH_FACE_COUNT);
    // Compares pointers, not text: elements refer to the entry in the box's table.
    EXPECT_EQ(box->GetLastElement()->face, box->GetFace(0));
    const std::string unterminated = std::string(5000, '<') + "\xD6";
    // 5000 opening brackets without a closing one, ended by half a character; the parser has to
    // come back from it without reading past the end.
    box->AddText(unterminated.c_str());
    box->AddText("<z=face,0,99999,-5><url_btn=,,,,,,><url_text=,><m=big,1,70000,70000>");
    EXPECT_LE(box->GetLastElement()->width, box->GetViewWidth());
    // The number is too large for any integer type here, yet must end at the same upper limit as
    // size=5000.
    box->AddText("<size=999999999999999999999>x");
    EXPECT_EQ(box->GetLastElement()->height, 1000);
}

} // namespace
