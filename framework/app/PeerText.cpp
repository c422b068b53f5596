#include "framework/app/PeerText.h"

#include "engine/richtext/MarkupValues.h"
#include "engine/richtext/RichTextElement.h"
#include "framework/app/ChatStyleTag.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsLead(unsigned char c) { return c > 0x80 && c < 0xFF; }
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDoubleByte(const char* p)
{
    return IsLead(static_cast<unsigned char>(p[0])) && IsTrail(static_cast<unsigned char>(p[1]));
}

// Reads the text as the chat view's scanner does and writes what survives, each character
// in a form that reads the same whatever stands around it.
class PeerTextWriter {
public:
    explicit PeerTextWriter(const char* text) : m_p(text) {}

    std::string Run()
    {
        while (*m_p) {
            if (*m_p == '#')
                Hash();
            else if (*m_p == '<')
                Tag();
            else
                m_p += Character(m_p);
        }
        return m_out;
    }

private:
    // One plain character at p; the bytes used. A lead byte without a fitting trail byte
    // is dropped, so that it cannot swallow the byte after it.
    size_t Character(const char* p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c > 0x80) {
            if (!IsDoubleByte(p))
                return 1;
            m_out.append(p, 2);
            return 2;
        }
        if (c == '#' || c == '<' || c == '>')
            m_out += '#';
        if (c == '\n')
            m_out += ' '; // one line per message: no line of its own that looks like the system's
        else if (c != '\r')
            m_out += static_cast<char>(c);
        return 1;
    }

    void Hash()
    {
        const char n = m_p[1];
        if (n == '#' || n == '<' || n == '>' || n == '/') {
            m_p += 1 + Character(m_p + 1);
            return;
        }
        if (IsLetter(n)) {
            COLORREF color;
            if (MarkupLetterColor(n, &color)) {
                if (TakeStyleRead())
                    m_out.append(m_p, 2);
                m_p += 2;
                return;
            }
        } else if (!IsDigit(n) && strnlen(m_p, FACE_CODE_BYTES) == FACE_CODE_BYTES && IsDoubleByte(m_p + 1) &&
                   IsDoubleByte(m_p + 3)) {
            m_out.append(m_p, FACE_CODE_BYTES);
            m_p += FACE_CODE_BYTES;
            return;
        }
        m_p += Character(m_p); // the '#' is shown, the rest read on
    }

    void Tag()
    {
        const char* close = std::strchr(m_p + 1, '>');
        if (!close) {
            m_p += Character(m_p);
            return;
        }
        if (close == m_p + 1) {
            m_out += "<>";
            m_p += 2;
            return;
        }
        const std::string body(m_p + 1, close);
        const ChatStyleTag tag = ReadChatStyleTag(body);
        if (tag.bTaken) {
            WriteStyle(tag);
            m_p = close + 1;
            return;
        }
        // A tag with '#' is the chat view's face tag: faces stay only as '#' codes. Any
        // other object tag is a picture, button or animation.
        if (body.find('#') == std::string::npos && IsObjectTag(body)) {
            m_p = close + 1;
            return;
        }
        m_p += Character(m_p); // shown as written, the '<' first
    }

    static bool IsObjectTag(const std::string& body)
    {
        return FindMarkupKey(body, "z=") != std::string::npos || FindMarkupKey(body, "m=") != std::string::npos ||
               FindMarkupKey(body, "url_btn=") != std::string::npos;
    }

    void WriteStyle(const ChatStyleTag& tag)
    {
        std::string keys;
        static constexpr struct {
            DWORD flag;
            const char* key;
        } kFlags[] = {{ELEMENT_BOLD, "e=b"}, {ELEMENT_UNDERLINE, "e=u"}, {ELEMENT_ITALIC, "e=i"}};
        for (const auto& flag : kFlags)
            if (tag.dwFlags & flag.flag)
                keys += std::string(keys.empty() ? "" : ",") + flag.key;
        if (tag.bColor) {
            char color[24];
            std::snprintf(color, sizeof color, "%sc=%u", keys.empty() ? "" : ",", tag.crColor);
            keys += color;
        }
        if (!keys.empty() && TakeStyleRead())
            m_out += "<" + keys + ">";
    }

    bool TakeStyleRead()
    {
        if (m_nStyleReads >= PEER_TEXT_MAX_STYLE_READS)
            return false;
        ++m_nStyleReads;
        return true;
    }

    const char* m_p;
    std::string m_out;
    int m_nStyleReads = 0;
};

} // namespace

std::string SanitizePeerText(const std::string& text) { return PeerTextWriter(text.c_str()).Run(); }
