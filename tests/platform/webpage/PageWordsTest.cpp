// The words a page's text is laid out in, and the lines they make: where the engine's own text
// may not end a line, neither may a page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/webpage/PageContainer.h"
#include "platform/webpage/PageDocument.h"
#include "platform/webpage/PageStyle.h"
#include "platform/win/Gbk.h"

namespace {

// The source's text (GBK at run time) as the UTF-8 a page's text is.
std::string Utf8(const std::string& gbk)
{
    std::string utf8;
    EXPECT_TRUE(GbkToUtf8(gbk, utf8)) << gbk;
    return utf8;
}

std::vector<std::string> Utf8All(const std::vector<std::string>& gbk)
{
    std::vector<std::string> utf8;
    for (const std::string& s : gbk)
        utf8.push_back(Utf8(s));
    return utf8;
}

// The words and blanks the page's container hands litehtml for the UTF-8 text.
std::vector<std::string> Words(const std::string& text)
{
    web::PageContainer container;
    std::vector<std::string> words;
    const auto add = [&](const char* w) { words.emplace_back(w); };
    container.split_text(text.c_str(), add, add);
    return words;
}

TEST(PageWordsTest, WordsHoldWhatTheLineBreakRuleKeepsTogether)
{
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"CJK breaks after each character", "欢迎来到", {"欢", "迎", "来", "到"}},
        {"a closing mark stays with the character before it", "新手房。每局", {"新", "手", "房。", "每", "局"}},
        {"so does a run of them", "好！」再", {"好！」", "再"}},
        {"an opening mark stays with the character after it", "见【新手】房", {"见", "【新", "手】", "房"}},
        {"ASCII brackets and commas as well", "中(文),中", {"中", "(文),", "中"}},
        {"quotes round a Latin word", "说“ok”。", {"说", "“ok”。"}},
        {"a number stays whole with its unit", "共2147483647两银", {"共", "2147483647两", "银"}},
        {"and with its sign and decimals", "差-1,000.5分", {"差", "-1,000.5分"}},
        {"Latin words stay whole", "win 胜lose", {"win", " ", "胜", "lose"}},
        {"blanks stay blanks", "a\tb\nc d", {"a", "\t", "b", "\n", "c", " ", "d"}},
        {"no text, no words", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Words(Utf8(c.text)), Utf8All(c.words)) << c.what;
    const std::string lacked = "\xF0\x9F\x98\x80";
    EXPECT_EQ(Words(Utf8("中") + lacked + Utf8("文")), (std::vector<std::string>{Utf8("中"), lacked, Utf8("文")}))
        << "a character GBK lacks breaks like any other";
}

struct Word {
    std::string text;
    litehtml::position box;
};

// The page's shown words, line by line, top down.
void CollectLines(const litehtml::element::ptr& el, std::vector<std::vector<Word>>* lines)
{
    if (el->get_children_count() == 0) {
        litehtml::tstring text;
        el->get_text(text);
        if (text.empty() || el->is_white_space() || !el->is_visible())
            return;
        const litehtml::position box = el->get_placement();
        if (lines->empty() || lines->back().front().box.y != box.y)
            lines->emplace_back();
        lines->back().push_back({text, box});
        return;
    }
    for (size_t i = 0; i < el->get_children_count(); ++i)
        CollectLines(el->get_child(static_cast<int>(i)), lines);
}

// The first and the last UTF-8 character of a text.
std::string FirstChar(const std::string& s)
{
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        ++n;
    return s.substr(0, n);
}

std::string LastChar(const std::string& s)
{
    size_t at = s.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    return s.substr(at);
}

// Laid out at every width from two characters to the whole text: no line begins with a closing
// mark or ends with an opening one, the number is never broken, nothing is lost, and every line
// is as full as the rule lets it be, so plain CJK still wraps character by character.
TEST(PageWordsTest, NarrowLinesEndOnlyWhereTheRuleLetsThem)
{
    const std::string text = Utf8("欢迎来到新手房。每局开始和结束时排名自动刷新。划出【2147483647两】银子，"
                                  "（新）你好吗？我很好");
    const std::vector<std::string> closing = Utf8All({"。", "，", "】", "）", "？"});
    const std::vector<std::string> opening = Utf8All({"【", "（"});
    litehtml::context context;
    context.load_master_stylesheet(web::PAGE_MASTER_CSS);
    int wrapped = 0;
    for (int width = 24; width <= 400; ++width) {
        web::BuiltPage page =
            web::BuildPage("<html><body style=\"margin:0\"><p style=\"margin:0\">" + text + "</p></body></html>",
                           "http://page.test/", &context, width, 400, nullptr);
        ASSERT_TRUE(page.document);
        std::vector<std::vector<Word>> lines;
        CollectLines(page.document->root(), &lines);
        ASSERT_FALSE(lines.empty());
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string line;
            for (const Word& w : lines[i])
                line += w.text;
            joined += line;
            const std::string at = "at width " + std::to_string(width) + ", line \"" + line + "\"";
            for (const std::string& mark : closing)
                EXPECT_NE(FirstChar(line), mark) << at;
            for (const std::string& mark : opening)
                EXPECT_NE(LastChar(line), mark) << at;
            if (line.find("2147") != std::string::npos) {
                EXPECT_NE(line.find(Utf8("【2147483647两】")), std::string::npos) << at;
            }
            const litehtml::position& last = lines[i].back().box;
            if (lines[i].size() > 1) {
                EXPECT_LE(last.right(), width) << at << " runs over";
            }
            if (i + 1 < lines.size()) {
                EXPECT_GT(last.right() + lines[i + 1].front().box.width, width) << at << ": the next word fits";
            }
        }
        EXPECT_EQ(joined, text) << "at width " << width;
        wrapped += lines.size() > 1;
    }
    EXPECT_GT(wrapped, 0);
}

} // namespace
