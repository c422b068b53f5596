// The chat view's reading of the chat markup, with the default skin's faces.

#include <gtest/gtest.h>

#include <functional>

#include "engine/richtext/RichTextElement.h"
#include "framework/app/PeerText.h"
#include "tests/framework/panels/ChatScene.h"

namespace {

using Check = std::function<void(ChatScene&)>;

// Feeds markup to the chat box of a fresh ChatScene and reads the result back from the view's
// elements: characters, colours, sizes, flags and links. Scene, input and checks all live inside
// the callable given to RunEngineUi, so no style, size cap or link setting carries over from one
// scene to another. The first tests pin how single tags and line starts are read; the last two
// cover the size cap that a notice raises and what sanitised peer text can still do under that
// raised cap.
void ExpectText(ChatScene& s, const std::string& text) { EXPECT_EQ(s.Text(), text); }

TEST(ChatViewTest, MarkupReadsAsTheChatViewReadsIt)
{
    // Each row pairs one markup string with the check run on the scene that received it.
    // ChatScene::Find compares whole pieces, so a check looks up plain text one character at a
    // time.
    const struct {
        const char* markup;
        Check check;
    } cases[] = {
        {"##a#<b#>c#/d", [](ChatScene& s) { ExpectText(s, "#a<b>c/d"); }},
        {"#12", [](ChatScene& s) { ExpectText(s, "#12"); }},
        {"#rR#qQ",
         [](ChatScene& s) {
             // The r code is consumed and colours what follows, while q is no code and stays as
             // text with its hash sign. A COLORREF keeps red in the low byte, so red reads
             // 0x0000FF.
             ExpectText(s, "R#qQ");
             EXPECT_EQ(s.Find("R").color, 0x0000FFu);
         }},
        {"<c=255>a<size=20>b<>c",
         [](ChatScene& s) {
             // The c value is a decimal COLORREF, so 255 is pure red.
             EXPECT_EQ(s.Find("a").color, 255u);
             EXPECT_EQ(s.Find("b").size, 20);
             EXPECT_EQ(s.Find("c").color, 0u) << "<> restores the line's start";
             EXPECT_EQ(s.Find("c").size, 12);
         }},
        {"<e=b>a<c=255>b",
         [](ChatScene& s) {
             // The line starts at 12: the bold tag makes 13, and the colour tag inside bold makes
             // 14 although it names no size.
             EXPECT_EQ(s.Find("a").size, 13);
             EXPECT_EQ(s.Find("b").size, 14) << "every tag inside bold text adds a pixel";
             EXPECT_TRUE(s.Find("b").flags & ELEMENT_BOLD);
         }},
        {"<s=240>a<s=250>b<size=99>c<size=0>d<size=-5>e<s=10>f",
         [](ChatScene& s) {
             // The s tag has a scale of its own: 240 and 250 both give 16, where a plain size of
             // 99 is cut to 30. The final s=10 leaves the 30 already in force.
             EXPECT_EQ(s.Find("a").size, 16);
             EXPECT_EQ(s.Find("b").size, 16);
             EXPECT_EQ(s.Find("c").size, 30) << "the chat box's cap before any notice";
             EXPECT_EQ(s.Find("d").size, 30) << "sizes below 1 keep the size";
             EXPECT_EQ(s.Find("e").size, 30);
             EXPECT_EQ(s.Find("f").size, 30);
         }},
        {"<color=FF0000>a<color=zzzzzz>b",
         [](ChatScene& s) {
             // The color tag takes hex digits in red, green, blue order, so FF0000 is stored as
             // 0x0000FF. Digits that cannot be read give 0, not the red of the text before.
             EXPECT_EQ(s.Find("a").color, 0x0000FFu);
             EXPECT_EQ(s.Find("b").color, 0u);
         }},
        {"<url=http://a.b/c;x>!",
         [](ChatScene& s) {
             // The address ends at the semicolon; what follows it up to the bracket is neither
             // shown nor part of the link.
             ExpectText(s, "http://a.b/c!");
             EXPECT_EQ(s.Links(), std::vector<std::string>{"http://a.b/c"});
             EXPECT_EQ(s.Find("h").color, 0xFF0000u);
             EXPECT_EQ(s.Find("!").color, 0u) << "the link gives its colour back";
         }},
        {"<url_text=http://a.b,点这里>",
         [](ChatScene& s) {
             // The comma parts the address from the words shown in its place. The next row has no
             // comma and therefore stays literal text, brackets included.
             ExpectText(s, "点这里");
             EXPECT_EQ(s.Links(), std::vector<std::string>{"http://a.b"});
             EXPECT_TRUE(s.Find("点").flags & ELEMENT_UNDERLINE);
         }},
        {"<url_text=only>", [](ChatScene& s) { ExpectText(s, "<url_text=only>"); }},
        {"<e=l>http://a.b<>tail",
         [](ChatScene& s) {
             ExpectText(s, "http://a.btail");
             EXPECT_EQ(s.Links(), std::vector<std::string>{"http://a.b"});
         }},
        {"<e=l>word",
         [](ChatScene& s) {
             // The link run is never closed, so no link is made. It is not the wording that
             // prevents it: the last test closes a run around the plain word "end" and gets a
             // link.
             ExpectText(s, "word");
             EXPECT_TRUE(s.Links().empty());
         }},
        {"<url=lx.html>x<>",
         [](ChatScene& s) {
             ExpectText(s, "x");
             EXPECT_EQ(s.Links(), std::vector<std::string>{"x"}) << "url=l makes one link";
         }},
        {"<notify>a", [](ChatScene& s) { ExpectText(s, "a"); }},
        {"<hello>", [](ChatScene& s) { ExpectText(s, "<hello>"); }},
        {"a#微笑b", [](ChatScene& s) { ExpectText(s, "a#微笑b"); }},
        {"a#没有b", [](ChatScene& s) { ExpectText(s, "a#没有b"); }}, // a face the skin lacks stays text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      ChatScene s;
                      s.box->AddText(c.markup);
                      // Names the failing row, since the checks themselves do not mention their
                      // markup.
                      SCOPED_TRACE(c.markup);
                      c.check(s);
                  }));
    }
}

TEST(ChatViewTest, FacesBecomeAnimationsAndEveryLineStartsPlain)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  ChatScene s;
                  // Colour, size and italics are left open on purpose, to see whether they leak
                  // into the next AddText.
                  s.box->AddText("<c=255,size=20,e=i>first");
                  s.box->AddText("#微笑x");
                  const auto pieces = s.Pieces();
                  ASSERT_FALSE(pieces.empty());
                  // Text() spells a face and its literal characters alike. Only a single piece
                  // holding the whole name shows that an animation object was made.
                  const auto face = std::find_if(pieces.begin(), pieces.end(),
                                                 [](const ChatScene::Piece& p) { return p.text == "#微笑"; });
                  ASSERT_NE(face, pieces.end()) << s.Text();
                  EXPECT_TRUE(face->flags & ELEMENT_OBJECT);
                  const ChatScene::Piece x = s.Find("x");
                  EXPECT_EQ(x.color, 0u);
                  EXPECT_EQ(x.size, 12);
                  EXPECT_FALSE(x.flags & ELEMENT_ITALIC);
                  EXPECT_STREQ(s.view->GetFaceName(), "宋体");
              }));
}

TEST(ChatViewTest, NoticesAllowLargerSizesFromThenOn)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  ChatScene s;
                  s.box->AddText("<size=200>a");
                  EXPECT_EQ(s.Find("a").size, 30);
                  // Turned off first, so the link found below can only come from ShowNotice
                  // enabling links itself.
                  s.view->EnableLinks(false);
                  s.box->ShowNotice("<size=2000>b<url=http://n.b>");
                  EXPECT_EQ(s.Find("b").size, 2000);
                  EXPECT_EQ(s.Links(), std::vector<std::string>{"http://n.b"}) << "links are on for a notice";
                  EXPECT_FALSE(s.view->GetStyle() & RICH_LINKS) << "and off again after it";
                  // After the notice the cap is 300 instead of 30: 200 passes unchanged and 900 is
                  // cut to 300.
                  s.box->AddText("<size=200>c<size=900>d");
                  EXPECT_EQ(s.Find("c").size, 200);
                  EXPECT_EQ(s.Find("d").size, 300);
              }));
}

// What a sanitised peer text can still do in a line around it: no link, no picture but
// faces, no size beyond the chat box's own cap.
TEST(ChatViewTest, SanitisedPeerTextMakesNoLinkPictureOrSize)
{
    // Besides plain tags, the list holds an unfinished tag, a lone lead byte that could swallow
    // the start of the tag after it, and a bold run whose many codes could each add a pixel. The
    // entries with a hash before a tag matter because a doubled hash reads as one literal hash:
    // escaping the bracket alone would leave the tag live.
    const std::string hostile[] = {
        "<url=http://evil>",
        "<e=l>http://evil",
        "<url_text=http://evil,x>",
        "<url=http://evil",
        "\xce",
        "<z=lx系统通知>",
        "<size=300>big",
        "<e=b>" + std::string(200, 'x') + "#r#r#r#r#r#r#r#r#r#r#r#r#r#r#r#r#r#r#r#r#r<c=1><c=1><c=1><c=1>",
        "#<url=http://evil>",
        "<#微笑<url=http://evil>",
    };
    for (const std::string& text : hostile) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      ChatScene s;
                      s.box->ShowNotice("notice"); // the cap is 300 from here on
                      // Removes the notice's own elements, so the loop below sees only the tested
                      // line.
                      s.view->Clear();
                      // The privileged sender's style before the text, the line's end after it.
                      s.view->AddText(("<c=255,e=b,s=240>" + SanitizePeerText(text) + "<>\r\n<e=l>end<>").c_str());
                      SCOPED_TRACE(text);
                      // The closing run must still work as markup after the peer text. This one
                      // link proves both that the text made none and that it did not swallow the
                      // tags behind it.
                      EXPECT_EQ(s.Links(), std::vector<std::string>{"end"});
                      for (const ChatScene::Piece& p : s.Pieces()) {
                          // With the cap at 300, a limit of 30 can only hold if the peer's size
                          // tags and repeated codes have no effect.
                          EXPECT_LE(p.size, 30) << p.text;
                          if (p.flags & ELEMENT_OBJECT) {
                              // A face describes itself by its name with a leading hash, as in the
                              // face test above; another kind of picture would fail here.
                              EXPECT_EQ(p.text.substr(0, 1), "#");
                          }
                      }
                  }));
    }
}

} // namespace
