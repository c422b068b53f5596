// Text typed by other players keeps its faces, colours and emphasis and loses everything
// else, in a form that nothing around it can turn back into markup.

#include <gtest/gtest.h>

#include <string>

#include "framework/app/MarkupText.h"
#include "framework/app/PeerText.h"

namespace {

// Two double-byte characters: a face name ("微笑").
const std::string kFace = "\xce\xa2\xd0\xa6";

// Each case gives a name for the failure message, the text as typed and the text expected. In the
// expected text '#' is the escape: "##" shows a '#', and "#<" and "#>" show the brackets. Colours
// come out as decimal numbers with red in the low byte, so FF0000 becomes 255 and the green of
// "#g" becomes 65280, which is 0x00FF00. In GBK a second byte is 0x40 or higher, so a lead byte
// before '<' or '#' forms no character and is dropped alone. The zero-byte case passes its length,
// 9, because the string would otherwise end at the zero.
TEST(PeerTextTest, HostileTextsLoseAllButFacesColoursAndEmphasis)
{
    const struct {
        const char* what;
        std::string text;
        std::string safe;
    } cases[] = {
        {"plain text stays", "hello 你好", "hello 你好"},
        {"colour and emphasis tags are written anew", "<c=255>red<e=b>bold<e=u,e=i>x", "<c=255>red<e=b>bold<e=u,e=i>x"},
        {"colour names and hex colours become numbers", "<color=FF0000>a<#g>b", "<c=255>a<c=65280>b"},
        {"letter colour codes stay", "#ra#Gb", "#ra#Gb"},
        {"other letters show as written", "#qa", "##qa"},
        {"faces stay", "#" + kFace + "!", "#" + kFace + "!"},
        {"a face name needs two whole characters", "#ab<c=1>", "##ab<c=1>"},
        {"a '#' before digits shows", "#12", "##12"},
        {"escapes stay escapes", "##a#<b#>c#/d", "##a#<b#>c/d"},
        {"a link by url= goes", "see <url=http://evil.example/x>now", "see now"},
        {"url= inside a colour tag goes, the colour stays", "<c=255;url=http://evil>x", "<c=255>x"},
        {"url=l goes and its text stays plain", "<url=l>http://evil<>", "http://evil<>"},
        {"a self-named link goes", "<e=l>http://evil<>", "http://evil<>"},
        {"url_text goes with its text", "<url_text=http://evil,click me>!", "!"},
        {"url_text with one value is no tag", "<url_text=x>", "#<url_text=x#>"},
        {"sizes go", "<size=300>big<s=9000>bigger", "bigbigger"},
        {"a size inside a kept tag goes", "<c=16711680,size=100>blue", "<c=16711680>blue"},
        {"fonts go", "<face=黑体>x", "x"},
        {"pictures and animations go", "<z=lx系统通知>fake<m=lx蓝钻>", "fake"},
        {"image buttons go", "<url_btn=http://evil,pic>", ""},
        {"notify goes whole", "<notify c=255 url=http://evil>x", "x"},
        {"an unterminated tag shows as text", "<c=255", "#<c=255"},
        {"an unterminated link cannot reach a later '>'", "<url=http://evil", "#<url=http://evil"},
        {"a tag that is no tag shows as written", "<hello>", "#<hello#>"},
        {"a '>' alone shows", "a>b", "a#>b"},
        {"a tag with '#' shows as written, faces only as codes", "<#" + kFace + ">", "#<#" + kFace + "#>"},
        {"<> stays", "<c=255>a<>b", "<c=255>a<>b"},
        {"a lone lead byte at the end goes", "ab\xce", "ab"},
        {"a lead byte cannot swallow a '<'", "\xce<url=http://evil>x", "x"},
        {"a lead byte before a face code", "\xce#" + kFace, "#" + kFace},
        {"line breaks cannot start lines of their own", "a\r\nb\nc", "a b c"},
        {"text stops at a zero byte", std::string("a\0<url=x>", 9), "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SanitizePeerText(c.text), c.safe) << c.what;
}

TEST(PeerTextTest, StyleTagsStopWhereBoldGrowthWouldPassTheChatCap)
{
    // Offers 61 style reads: one bold tag, then 30 pairs of a letter code and a colour tag.
    // Nothing else is in the text, so whatever is missing from the result was cut by the limit.
    std::string text = "<e=b>";
    for (int i = 0; i < 30; ++i)
        text += "#r<c=1>";
    const std::string safe = SanitizePeerText(text);
    size_t reads = 0;
    // Each '<' or '#' left in the result starts exactly one tag or code, since this text needs no
    // escapes, so counting them counts the style reads.
    for (size_t at = 0; (at = safe.find_first_of("<#", at)) != std::string::npos; ++at)
        ++reads;
    EXPECT_EQ(reads, static_cast<size_t>(PEER_TEXT_MAX_STYLE_READS)) << safe;
    // Codes that are no colour never reach the style reader, so they are never cut.
    std::string letters, shown;
    // The result holds 80 '#' characters, more than the 61 reads offered above, and still has to
    // come out whole: escaped codes do not count towards the limit.
    for (int i = 0; i < 40; ++i) {
        letters += "#q";
        shown += "##q";
    }
    EXPECT_EQ(SanitizePeerText(letters), shown);
}

// A name has no markup of its own to keep, so every '#', '<' and '>' is escaped. That includes
// "#r" and "<>", which the sanitiser would let through as a colour code and a closing tag. The
// double-byte characters pass unchanged.
TEST(PeerTextTest, NamesAreEscapedNotSanitised)
{
    const struct {
        std::string name;
        std::string markup;
    } cases[] = {
        {"<url=http://evil>", "#<url=http://evil#>"},
        {"#r" + kFace, "##r" + kFace},
        {"a<>b", "a#<#>b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeMarkup(c.name), c.markup) << c.name;
}

} // namespace
