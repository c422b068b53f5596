// The chat markup reader of the rich text box: the scanner, the style and object tags and
// the element makers. Markup comes from other players and from the server: every length,
// size and name read here is bounded before it is used.
#include "engine/objects/ObjectFlags.h"
#include "engine/richtext/HyperLink.h"
#include "engine/richtext/InlineObject.h"
#include "engine/richtext/MarkupValues.h"
#include "engine/richtext/RichTextBox.h"
#include "engine/util/AttributeValue.h"

#include <algorithm>
#include <cstring>

namespace {

// Length of an object tag written without angle brackets, the '#' included; AppendMarkup passes
// these bytes to ReadObjectTag as one body.
constexpr int32_t OBJECT_TAG_BYTES = 5;
constexpr DWORD LINK_STYLE = ELEMENT_UNDERLINE | ELEMENT_LINK;
constexpr COLORREF LINK_COLOR = 0xFF0000;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string PieceOr(const std::vector<AttributeValue>& values, size_t index, const char* fallback)
{
    return index < values.size() ? values[index].GetString() : std::string(fallback);
}

// Width and height of an object tag: read only when the list has exactly four values.
void ReadObjectSize(const std::vector<AttributeValue>& values, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    if (values.size() != 4)
        return;
    *width = static_cast<int32_t>(std::clamp<int64_t>(values[2].GetInt(), 0, 0xFFFF));
    *height = static_cast<int32_t>(std::clamp<int64_t>(values[3].GetInt(), 0, 0xFFFF));
}

} // namespace

//---- Style ----

RichTextBox::SavedStyle RichTextBox::SaveStyle() const
{
    SavedStyle style{m_nFontSize, {}, m_crText, m_dwStyleFlags};
    std::memcpy(style.face, m_szFace, sizeof(style.face));
    return style;
}

void RichTextBox::RestoreStyle(const SavedStyle& style)
{
    m_nFontSize = style.size;
    std::memcpy(m_szFace, style.face, sizeof(m_szFace));
    m_crText = style.color;
    m_dwStyleFlags = style.flags;
}

// Turns the current face name into a pointer inside the m_faces table, adding the name on first
// use. Elements keep that pointer; m_szFace itself would not do, since the next face= tag
// overwrites it. Null means no face is set.
const char* RichTextBox::CurrentFace()
{
    if (!m_szFace[0])
        return nullptr;
    for (int32_t i = 0; i < m_nFaceCount; ++i)
        if (std::strcmp(m_faces[i], m_szFace) == 0)
            return m_faces[i];
    if (m_nFaceCount < RICH_FACE_COUNT) {
        AddFace(m_szFace);
        return m_faces[m_nFaceCount - 1];
    }
    // A full table: the text keeps the first face rather than growing the table.
    return m_faces[0];
}

void RichTextBox::SetFaceName(const std::string& face)
{
    // Cut to the field at a character boundary.
    size_t length = 0;
    while (length < face.size()) {
        const size_t step = static_cast<BYTE>(face[length]) > 0x80 ? 2 : 1;
        // One byte stays free for the terminator, and a lead byte whose second byte is missing is
        // dropped. If RICH_FACE_BYTES were 32, 15 two-byte characters (30 bytes) would fit and a
        // sixteenth would not.
        if (length + step > static_cast<size_t>(RICH_FACE_BYTES - 1) || length + step > face.size())
            break;
        length += step;
    }
    std::memcpy(m_szFace, face.data(), length);
    m_szFace[length] = '\0';
}

//---- Scanner ----

void RichTextBox::AppendMarkup(const char* text)
{
    if (!text)
        return;
    // Tags change the member style during the scan. An empty tag goes back to this copy, not to
    // the previous tag's style, and so does the end, so one text's tags do not style the next.
    const SavedStyle saved = SaveStyle();
    m_pPendFirst = m_pPendLast = nullptr;
    m_nPendCount = 0;
    const char* p = text;
    const char* nextClose = nullptr; // the '>' found last; none after it once null past p
    bool noClose = false;
    auto addOne = [&](const char* at) {
        // AddCharElement returns 0 for a lead byte that ends the text. Skipping the rest then
        // moves p to the terminator; adding 0 would loop for ever.
        const int32_t used = AddCharElement(at);
        return used > 0 ? used : static_cast<int32_t>(std::strlen(at));
    };
    while (*p) {
        if (*p == '#') {
            const char n = p[1];
            // An escape shows only its second character: "##" gives one '#', and "#<" gives a '<'
            // that opens no tag.
            if (n == '#' || n == '<' || n == '>' || n == '/') {
                p += 1 + addOne(p + 1);
                continue;
            }
            if (IsDigit(n) && IsDigit(p[2])) {
                p += addOne(p);
                continue;
            }
            if (IsAsciiLetter(n)) {
                // Two bytes are the whole tag here, so only the letter colour of ReadStyleTag can
                // match. With an unknown letter the '#' is shown and the letter follows as text.
                if (ReadStyleTag(std::string(p, 2)))
                    p += 2;
                else
                    p += addOne(p);
                continue;
            }
            if (strnlen(p, OBJECT_TAG_BYTES) == OBJECT_TAG_BYTES && ReadObjectTag(std::string(p, OBJECT_TAG_BYTES)))
                p += OBJECT_TAG_BYTES;
            else
                p += addOne(p);
            continue;
        }
        if (*p == '<') {
            const char* close = nullptr;
            // A '>' found once serves the '<' characters before it, and a failed search is not
            // repeated, because p only moves forward. In "<<<a>" the first '<' finds index 4 and
            // the next two reuse it.
            if (!noClose) {
                close = nextClose > p ? nextClose : std::strchr(p + 1, '>');
                nextClose = close;
                noClose = close == nullptr;
            }
            if (!close) {
                p += addOne(p);
            } else if (close == p + 1) {
                RestoreStyle(saved);
                p += 2;
            } else {
                const std::string body(p + 1, close);
                // Both positions are members so that methods called while the tag is read can see
                // them. They point into the caller's text, so they are cleared once the tag is
                // done.
                m_pTagStart = p;
                m_pScanResume = close + 1;
                if (ReadStyleTag(body) || ReadObjectTag(body))
                    p = m_pScanResume;
                else
                    p += addOne(p);
                m_pTagStart = m_pScanResume = nullptr;
            }
            continue;
        }
        if (*p == '\r') {
            ++p;
            continue;
        }
        p += addOne(p);
    }
    LayoutPending();
    RestoreStyle(saved);
}

//---- Style tags ----

DWORD RichTextBox::ReadStyleTag(const std::string& body)
{
    // A nonzero result means the tag is used up and not shown. A body with "notify" anywhere in it
    // is used up without any effect, before its other keys are looked at.
    if (body.find("notify") != std::string::npos)
        return 1;
    DWORD acted = 0;
    static constexpr struct {
        const char* key;
        DWORD flag;
    } FLAG_KEYS[] = {{"e=b", ELEMENT_BOLD}, {"e=u", ELEMENT_UNDERLINE}, {"e=i", ELEMENT_ITALIC}};
    for (const auto& key : FLAG_KEYS)
        if (body.find(key.key) != std::string::npos) {
            m_dwStyleFlags |= key.flag;
            acted = 1;
        }
    if (size_t at = FindMarkupKey(body, "c="); at != std::string::npos) {
        m_crText = static_cast<COLORREF>(ReadMarkupNumber(body.c_str() + at));
        acted = 1;
    }
    if (size_t at = FindMarkupKey(body, "color="); at != std::string::npos) {
        m_crText = ReadMarkupHexColor(body, at);
        acted = 1;
    }
    if (size_t at = body.find('#'); at != std::string::npos && at + 1 < body.size()) {
        if (MarkupLetterColor(body[at + 1], &m_crText))
            acted = 1;
    }
    if (size_t at = FindMarkupKey(body, "size="); at != std::string::npos) {
        // Sizes below 1 keep the current size; large ones stop at the box's largest.
        const int64_t size = ReadMarkupNumber(body.c_str() + at);
        if (size >= 1)
            m_nFontSize = static_cast<int32_t>(std::min<int64_t>(size, m_nMaxFontSize));
        // Counts as read even when the size was refused, so "size=0" is swallowed instead of
        // shown.
        acted = 1;
    }
    if (size_t at = FindMarkupKey(body, "face="); at != std::string::npos) {
        SetFaceName(MarkupValueAfter(body, at));
        acted = 1;
    }
    if (size_t at = FindMarkupKey(body, "url="); at != std::string::npos) {
        const std::string value = MarkupValueAfter(body, at);
        AddLinkText(value, value, "");
        acted = 1;
    }
    if (size_t at = FindMarkupKey(body, "url_text="); at != std::string::npos) {
        std::vector<AttributeValue> values;
        // The list is target, visible text and an optional picture. With fewer than two values
        // this key does not act, and the body may still be tried as an object tag.
        if (ParseAttributeValues(MarkupValueAfter(body, at).c_str(), values) >= 2) {
            AddLinkText(values[0].GetString(), values[1].GetString(), PieceOr(values, 2, "").c_str());
            acted = 1;
        }
    }
    if (size_t at = FindMarkupKey(body, "url_load="); at != std::string::npos && (m_dwStyle & RICH_URL_LOAD)) {
        std::vector<AttributeValue> values;
        if (ParseAttributeValues(MarkupValueAfter(body, at).c_str(), values) >= 2) {
            const std::string fourth = PieceOr(values, 3, "");
            acted = LoadUrl(values[1].GetString().c_str(), values[0].GetString().c_str(),
                            values.size() > 2 ? values[2].GetBool() : 0, values.size() > 3 ? fourth.c_str() : nullptr);
        }
    }
    return acted;
}

// Works by changing the member style, since AddCharElement reads colour and flags from there, and
// puts both back at the end. Without RICH_LINKS no link object is made and the text keeps the
// current style. Tags inside the visible text are not read.
void RichTextBox::AddLinkText(const std::string& target, const std::string& visible, const std::string& picture)
{
    const COLORREF color = m_crText;
    const DWORD flags = m_dwStyleFlags;
    HyperLink* link = nullptr;
    if ((m_dwStyle & RICH_LINKS) && !visible.empty()) {
        m_dwStyleFlags |= LINK_STYLE;
        m_crText = LINK_COLOR;
        link = new HyperLink();
        AddToScene(link);
        if (link->IsRegistered()) {
            link->Create(target.c_str(), picture.c_str(), GetId());
        } else {
            delete link;
            link = nullptr;
        }
    }
    RichElement* first = nullptr;
    const char* p = visible.c_str();
    while (*p) {
        const int32_t used = AddCharElement(p);
        if (used == 0)
            break;
        if (!first)
            first = m_pPendLast;
        p += used;
    }
    if (link) {
        if (first) {
            // FindLinkObject relies on these marks: it looks up the object under the first element
            // and stops at the last. A link of one character carries both marks.
            first->flags |= ELEMENT_LINK_FIRST;
            m_objectMap[first] = link->GetId();
            m_pPendLast->flags |= ELEMENT_LINK_LAST;
        } else {
            DeleteObject(link, FALSE);
        }
    }
    m_crText = color;
    m_dwStyleFlags = flags;
}

//---- Object tags ----

DWORD RichTextBox::ReadObjectTag(const std::string& body)
{
    // The index found here drives the rest: 0 makes a picture, 1 an animation, 2 a link button.
    // When a body has several keys, the first in this list wins, not the first in the body.
    static constexpr const char* KEYS[] = {"z=", "m=", "url_btn="};
    size_t at = std::string::npos;
    int key = 0;
    for (; key < 3; ++key)
        if ((at = FindMarkupKey(body, KEYS[key])) != std::string::npos)
            break;
    if (key == 3)
        return 0;
    if (key == 2 && !(m_dwStyle & RICH_LINKS))
        return 0;
    std::vector<AttributeValue> values;
    ParseAttributeValues(MarkupValueAfter(body, at).c_str(), values);
    if (values.empty() || (key == 2 && values.size() < 2))
        return 0;
    int32_t width, height;
    ReadObjectSize(values, &width, &height);
    // A button's list starts with its data and has the picture name second; the other two start
    // with the name. Only z= takes the second value as a frame.
    const std::string name = values[key == 2 ? 1 : 0].GetString();
    const int32_t frame = key == 0 && values.size() > 1 ? values[1].GetInt() : 0;
    const ImageRef ref = GetImageRef(name.c_str(), frame);
    // The tag was understood but has no picture: it is used up and shows nothing.
    if (!ref.record)
        return 1;
    // No picture asks for more than the view can show.
    const int32_t limitW = std::max(m_nViewWidth, 1);
    const int32_t limitH = std::max(m_nViewHeight, 1);
    // A size of 0 stands for the picture's own size. Each side is limited by itself, so the
    // proportions may change: a 400 by 100 picture in a 200 by 150 view becomes 200 by 100.
    width = std::min(width > 0 ? width : ref.width, limitW);
    height = std::min(height > 0 ? height : ref.height, limitH);
    auto* object = new InlineObject();
    AddToScene(object);
    if (!object->IsRegistered()) {
        delete object;
        return 1;
    }
    if (key == 0) {
        object->CreatePicture(ref, width, height);
        object->SetDescription("[图片]");
    } else if (key == 1) {
        object->CreateAnimation(name.c_str(), width, height);
        object->SetDescription("[图片]");
    } else {
        object->CreateButton(name.c_str(), GetId(), width, height);
        object->SetData(values[0].GetString().c_str());
        object->SetDescription(values[0].GetString().c_str());
    }
    if (RichElement* element = AddObjectElement(object)) {
        if (key == 2)
            element->flags |= ELEMENT_BUTTON;
        AppendElement(element);
    }
    return 1;
}

//---- Element makers ----

int32_t RichTextBox::AddCharElement(const char* text)
{
    const BYTE lead = static_cast<BYTE>(text[0]);
    const bool wide = lead > 0x80;
    if (lead == 0 || (wide && text[1] == '\0'))
        return 0;
    auto* e = static_cast<RichElement*>(m_pool.Alloc(sizeof(RichElement)));
    const int32_t used = wide ? 2 : 1;
    // With the pool used up the character is lost, but its bytes still count, so the callers'
    // loops go on.
    if (!e)
        return used;
    std::memset(e, 0, sizeof(*e));
    // Sizes must fit 16 bits. A single-byte character is half as wide, rounded down: size 15 gives
    // 7, against 15 for a two-byte one.
    const int32_t size = std::clamp(m_nFontSize, 0, 0xFFFF);
    e->width = static_cast<uint16_t>(wide ? size : size / 2);
    e->height = static_cast<uint16_t>(size);
    e->spacing = static_cast<uint32_t>(std::max(0, wide ? 2 * m_nCharSpacing : m_nCharSpacing));
    // The width class and the line break come from the character alone; such bits in the member
    // style are stripped, so exactly one width class is set.
    e->flags = (m_dwStyleFlags & ~(ELEMENT_SINGLE_BYTE | ELEMENT_DOUBLE_BYTE | ELEMENT_LINE_BREAK)) |
               (wide ? ELEMENT_DOUBLE_BYTE : ELEMENT_SINGLE_BYTE);
    if (lead == '\n')
        e->flags |= ELEMENT_LINE_BREAK;
    e->text[0] = text[0];
    if (wide)
        e->text[1] = text[1];
    e->color = m_crText;
    e->face = CurrentFace();
    AppendElement(e);
    return used;
}

RichElement* RichTextBox::AddObjectElement(GameObject* object)
{
    if (!object)
        return nullptr;
    if (GetFlags() & OBJECT_FLAG_TOP)
        object->BringToTop();
    if (auto* inlineObject = dynamic_cast<InlineObject*>(object))
        inlineObject->SetObjectClip(&m_rcView);
    else
        object->SetClipRect(m_rcView);
    object->SetDepth(GetObjectDepth());
    object->Refresh();
    auto* e = static_cast<RichElement*>(m_pool.Alloc(sizeof(RichElement)));
    if (!e)
        return nullptr;
    std::memset(e, 0, sizeof(*e));
    e->flags = ELEMENT_OBJECT;
    // Clamped while still a double, because converting a value outside the 16-bit range would be
    // undefined.
    e->width = static_cast<uint16_t>(std::clamp(object->GetWidth(), 0.0, 65535.0));
    e->height = static_cast<uint16_t>(std::clamp(object->GetHeight(), 0.0, 65535.0));
    e->spacing = static_cast<uint32_t>(std::max(0, 2 * m_nCharSpacing));
    e->dwObjectId = object->GetId();
    e->color = m_crText;
    return e;
}

// Puts the element at the end of the pending list, which AppendMarkup starts empty and leaves to
// LayoutPending. It overwrites next, so the element must not be in another list.
void RichTextBox::AppendElement(RichElement* element)
{
    if (!element)
        return;
    element->next = nullptr;
    if (m_pPendLast)
        m_pPendLast->next = element;
    else
        m_pPendFirst = element;
    m_pPendLast = element;
    ++m_nPendCount;
}
