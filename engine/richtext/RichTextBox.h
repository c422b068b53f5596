#pragma once

#include "engine/modules/paint/ImageRef.h"
#include "engine/objects/Control.h"
#include "engine/richtext/RichTextElement.h"
#include "engine/util/MemPool.h"

#include <map>
#include <string>
#include <vector>

class CanvasObject;
class HyperLink;
class ScrollBar;

// Style bits of a rich text box.
constexpr DWORD RICH_SCROLLBARS = 0x000001;
constexpr DWORD RICH_KEEP_IN_VIEW = 0x000002;
constexpr DWORD RICH_SELECTABLE = 0x000004;
constexpr DWORD RICH_EXTRA = 0x000008;
constexpr DWORD RICH_BACK_IMAGE = 0x000100;
constexpr DWORD RICH_BACK_COLOR = 0x000200;
constexpr DWORD RICH_LINKS = 0x000400;
constexpr DWORD RICH_URL_LOAD = 0x000800;
constexpr DWORD RICH_SINGLE_LINE = 0x002000;
constexpr DWORD RICH_EDITABLE = 0x004000;
constexpr DWORD RICH_AUTO_HEIGHT = 0x008000;
constexpr DWORD RICH_MASKED = 0x010000;
constexpr DWORD RICH_IMMEDIATE = 0x020000;
constexpr DWORD RICH_HISTORY = 0x040000;
constexpr DWORD RICH_HIDE_ON_BLUR = 0x080000;
constexpr DWORD RICH_SUBMIT_ALWAYS = 0x100000;

constexpr int32_t RICH_FACE_COUNT = 20;
constexpr int32_t RICH_FACE_BYTES = 32; // 31 bytes and the terminating zero
constexpr int32_t RICH_DEFAULT_MAX_LINES = 1000;
constexpr int32_t RICH_MAX_FONT_SIZE = 1000;
constexpr COLORREF RICH_DEFAULT_COLOR = 0x010101;
constexpr COLORREF RICH_SELECTION_COLOR = 0x7CA781;

// The engine's multi-line styled text control. Text arrives as chat markup and becomes a
// singly linked list of elements (one per character, line break or embedded object), laid
// out in lines, drawn into a text canvas over a back canvas, with scrolling, selection,
// copy, links, and for editable boxes a caret and editing. The back canvas is the
// control's target. Until Create runs the box has no canvases and every layout and
// drawing operation returns at once. Elements belong to the box's pool; embedded objects,
// links, canvases and bars are engine objects owned by the object module. UI thread only.
class RichTextBox : public Control {
public:
    RichTextBox();
    ~RichTextBox() override;

    //---- Base operations ----

    void MoveTo(double x, double y) override;
    void MoveBy(double dx, double dy) override;
    void ScaleSizeBy(double fx, double fy) override;
    // Binds the back canvas's drag to the box's drag move, whatever the flag.
    void SetDraggable(BOOL draggable) override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    using GameObject::Create;
    using GameObject::Resize;

    virtual void Create(int32_t width, int32_t height, DWORD style, DWORD n);
    virtual void CreateExtra() {}
    virtual void CreateScrollBar();
    virtual void PaintBackground();
    // Width or height below 1: nothing.
    virtual void Resize(int32_t width, int32_t height);
    virtual void Invalidate(DWORD flag);
    // Below 1, only the last line is kept.
    virtual void SetMaxLines(int32_t count);
    virtual void SetBackSize(int32_t width, int32_t height);
    virtual void SetBackColor(COLORREF color);
    virtual void SetBackImage(const char* name);
    virtual void DrawBackImage(ImageRef ref, int32_t x, int32_t y, int32_t width, int32_t height);
    // 1 when a style key (or "#" code) acted.
    virtual DWORD ReadStyleTag(const std::string& body);
    // 1 when an object key consumed the tag.
    virtual DWORD ReadObjectTag(const std::string& body);
    virtual void AddFace(const char* name);
    virtual int32_t GetViewWidth() { return m_nViewWidth; }
    virtual int32_t GetViewHeight() { return m_nViewHeight; }
    virtual double GetObjectDepth();
    virtual int32_t GetElementCount() { return m_nElementCount; }
    // AddText, then delete[] of the text (it came from the sender's heap).
    virtual void AddOwnedText(char* text);
    virtual void AddText(const char* text);
    virtual void AddObject(GameObject* object);
    virtual void AppendMarkup(const char* text);
    virtual void AfterLayout();
    virtual void Repaint();
    virtual void Backspace();
    virtual void DeleteForward();
    virtual void DeleteAt(int32_t index);
    virtual void DeleteRange(RichElement* from, RichElement* to);
    virtual void DeleteElement(RichElement* element);
    virtual void RemoveObject(DWORD objectId, BOOL deleteIt);
    virtual void HideAt(int32_t index);
    virtual void ShowAt(int32_t index);
    virtual void ShowAll();
    virtual void FreeElement(RichElement* element);
    virtual void Unused(DWORD) {}
    virtual void Clear();
    virtual void UpdateScrollBars();
    // Opens a web address (http, https) or an allowed local folder; anything else is
    // refused with a log line.
    virtual void OpenLink(const char* url);
    virtual void ScrollUp();
    virtual void ScrollDown();
    virtual DWORD LoadUrl(const char* second, const char* first, int32_t flag, const char* fourth);
    virtual void OnInlineEvent(int32_t, int32_t) {}
    virtual void OnMouseMove(int32_t x, int32_t y);
    virtual void OnDrag(int32_t x, int32_t y);
    virtual void OnMouseDown(int32_t x, int32_t y);
    virtual void OnMouseUp(int32_t x, int32_t y);
    virtual void OnKey(DWORD key, DWORD flags);
    virtual void OnDoubleClick(int32_t x, int32_t y);
    virtual void OnFocusLost();
    virtual void CreateCaret();
    virtual void SetCaret(RichElement* element);
    virtual void HideCaret();
    virtual void ShowHandCursor();
    virtual void HideHandCursor();
    virtual void Redraw(bool useCache);
    // Screen point to layout coordinates, in place.
    virtual void ScreenToText(POINT* point);
    virtual void TrimAndScroll();
    // Places up to count shown elements from first, continuing the line at (x, y); the
    // new layout cursor.
    virtual POINT LayoutRun(int32_t x, int32_t y, RichElement* first, int32_t count);

    //---- Style and view ----

    void SetStyle(DWORD style);
    void EnableSelection(bool on);
    void EnableLinks(bool on);
    void SetTextColor(COLORREF color);
    void SetFontSize(int32_t size);
    // The largest size a size key may ask for.
    void SetMaxFontSize(int32_t size) { m_nMaxFontSize = size; }
    int32_t GetMaxFontSize() const { return m_nMaxFontSize; }
    void SetLineSpacing(int32_t pixels);
    void SetTextOffset(int32_t x, int32_t y);
    void UpdateViewRect();

    //---- Scrolling ----

    void ScrollToTop();
    void ScrollToEnd();
    void ScrollTo(int32_t position);

    //---- Elements and layout ----

    // Makes one character element from the bytes at `text`, appends it to the pending run;
    // the bytes used (1 or 2; 0 for a lead byte without its trail byte).
    int32_t AddCharElement(const char* text);
    // An element for an embedded object (not yet appended), or null.
    RichElement* AddObjectElement(GameObject* object);
    // Links the element at the end of the list's pending run.
    void AppendElement(RichElement* element);
    void LayoutPending();
    void RefreshObjectElements();
    void Recount();
    // The first shown element whose bottom lies below y, or null.
    RichElement* FindElementAtY(int32_t y);
    RichElement* GetLastElement() { return m_pLast; }
    RichElement* LastOfLine(RichElement* element);
    RichElement* GetHead() { return m_pHead; }

    //---- Selection, clipboard and links ----

    RichElement* FindElementAtPoint(int32_t x, int32_t y);
    RichElement* FindCaretElement(int32_t x, int32_t y);
    RichElement* FindSelectionEnd(int32_t x, int32_t y);
    void SelectRange(RichElement* first, RichElement* end);
    void SelectBetweenPoints();
    void SelectWordAt(int32_t x, int32_t y);
    void SelectAll();
    void ClearSelection();
    // The shown selection as plain text (objects as their description, line breaks as
    // 0x0A); empty without a selection.
    std::string GetSelectionText();
    void CopySelection();
    void PasteFromClipboard();
    void OpenLinkText(RichElement* element);
    HyperLink* FindLinkObject(RichElement* element);

    //---- Caret and splicing ----

    void CaretLeft();
    void CaretRight();
    void CaretUp();
    void CaretDown();
    RichElement* DetachFrom(RichElement* element);
    void AppendRun(RichElement* first);
    RichElement* FreeRun(RichElement* from, RichElement* to);
    RichElement* PreviousElement(RichElement* element);

    //---- Queries ----

    DWORD GetStyle() const { return m_dwStyle; }
    CanvasObject* GetTextCanvas() const { return m_pText; }
    CanvasObject* GetBackCanvas() const { return m_pBack; }
    CanvasObject* GetSelectionCanvas() const { return m_pSelection; }
    CanvasObject* GetCaretCanvas() const { return m_pCaret; }
    ScrollBar* GetVerticalBar() const { return m_pVBar; }
    ScrollBar* GetHorizontalBar() const { return m_pHBar; }
    int32_t GetContentTop() const { return m_nContentTop; }
    int32_t GetContentHeight() const { return m_nContentHeight; }
    int32_t GetContentWidth() const { return m_nContentWidth; }
    int32_t GetScrollX() const { return m_nScrollX; }
    int32_t GetScrollY() const { return m_nScrollY; }
    int32_t GetLineCount() const { return m_nLineCount; }
    int32_t GetMaxLines() const { return m_nMaxLines; }
    int32_t GetFontSize() const { return m_nFontSize; }
    COLORREF GetTextColor() const { return m_crText; }
    DWORD GetStyleFlags() const { return m_dwStyleFlags; }
    const char* GetFaceName() const { return m_szFace; }
    int32_t GetFaceCount() const { return m_nFaceCount; }
    const char* GetFace(int32_t index) const { return index >= 0 && index < m_nFaceCount ? m_faces[index] : nullptr; }
    RichElement* GetCaretElement() const { return m_pCaretElement; }
    RichElement* GetSelectionFirst() const { return m_pSelFirst; }
    RichElement* GetSelectionEnd() const { return m_pSelEnd; }
    bool HasSelection() const { return m_pSelFirst != nullptr; }
    bool IsDragging() const { return m_bDragging; }
    DWORD GetHoveredLinkId() const { return m_dwHoverLink; }
    const std::vector<DWORD>& GetShownObjects() const { return m_shownObjects; }
    const std::map<RichElement*, DWORD>& GetObjectMap() const { return m_objectMap; }
    bool IsRepaintPending() const { return m_bRepaintPending; }
    POINT GetLayoutCursor() const { return POINT{m_nCursorX, m_nCursorY}; }
    RECT GetViewRectOnScreen() const { return m_rcView; }

protected:
    //---- Shared by the parts of the box ----

    struct SavedStyle {
        int32_t size;
        char face[RICH_FACE_BYTES];
        COLORREF color;
        DWORD flags;
    };
    SavedStyle SaveStyle() const;
    void RestoreStyle(const SavedStyle& style);
    // The face name of the text that follows, cut at a character boundary to the field.
    void SetFaceName(const std::string& face);
    // The entry of the face table for the current face name (null for an empty name); a
    // full table gives its first entry.
    const char* CurrentFace();
    // The next shown element after e; hidden ones passed take e's place.
    static RichElement* NextShown(RichElement* e);
    // truncate(y + (1 + s) h) or truncate(y + h - s): where the line after a line of height
    // h at y starts.
    int32_t NextLineTop(int32_t y, int32_t h) const;
    // The gap below a line of height h.
    int32_t LineGap(int32_t h) const;
    // Whether a point lies on e within its line; hit is then e for its left half and the next
    // shown element (null at the end) for its right half.
    bool HalfHit(RichElement* e, int32_t x, int32_t y, RichElement*& hit) const;
    bool IsSingleLine() const { return (m_dwStyle & RICH_SINGLE_LINE) != 0; }
    bool IsEditable() const { return (m_dwStyle & RICH_EDITABLE) != 0; }
    bool IsCaretShown() const;
    // Whether a comes before b in the list (b null: the end).
    bool ComesBefore(const RichElement* a, const RichElement* b) const;
    // The element is still in the list.
    bool IsInList(const RichElement* element) const;
    int32_t IndexLength() const { return m_nElementCount; }
    RichElement* ElementAt(int32_t index);
    // Makes a link of `visible` characters opening `target` (with links on), or adds them
    // as plain characters; the current colour and flags come back afterwards.
    void AddLinkText(const std::string& target, const std::string& visible, const std::string& picture);
    GameObject* FindObjectOf(const RichElement* element);
    // Element stopped being valid: selection, caret, hover and pending run let go of it.
    void ForgetElement(RichElement* element);
    void PlaceLine(RichElement* start, RichElement* stop, int32_t x, int32_t lineTop, int32_t lineHeight);
    // Where the line from `start` ends when `next` does not fit on it: before `next`, or
    // before an earlier element when the line-break rule keeps `next` with what precedes it
    // (and such a place exists after `start`).
    static RichElement* LineEndBefore(RichElement* start, RichElement* next);
    void DropFirstLine(bool* dropped);
    void BeginRedraw();
    void DrawElement(RichElement* element, bool useCache);
    void LeaveHoveredLink(int32_t x, int32_t y);
    void ScrollSideways(bool right);
    // Where a walk for a point at layout y may start: the view's top line, or the head.
    RichElement* WalkStart(int32_t y) const;

    CanvasObject* m_pBack = nullptr;
    CanvasObject* m_pText = nullptr;
    CanvasObject* m_pSelection = nullptr;
    CanvasObject* m_pCaret = nullptr;
    DWORD m_dwStyle = RICH_BACK_COLOR | RICH_KEEP_IN_VIEW;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    DWORD m_dwCreateArg = 0;
    int32_t m_nViewWidth = 0;
    int32_t m_nViewHeight = 0;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    RECT m_rcView{};
    int32_t m_nContentWidth = 0;
    int32_t m_nContentHeight = 0;
    int32_t m_nContentTop = 0;
    int32_t m_nScrollX = 0;
    int32_t m_nScrollY = 0;
    int32_t m_nCursorX = 0;
    int32_t m_nCursorY = 0;
    int32_t m_nLineHeight = 0;
    int32_t m_nLineCount = 0;
    int32_t m_nMaxLines = RICH_DEFAULT_MAX_LINES;
    int32_t m_nElementCount = 0;
    int32_t m_nBottomMargin = 0;
    double m_dLineSpacing = 0.2;
    int32_t m_nCharSpacing = 0;
    int32_t m_nFontSize = 0;
    char m_szFace[RICH_FACE_BYTES] = {};
    COLORREF m_crText = RICH_DEFAULT_COLOR;
    DWORD m_dwStyleFlags = 0;
    int32_t m_nMaxFontSize = RICH_MAX_FONT_SIZE;
    char m_faces[RICH_FACE_COUNT][RICH_FACE_BYTES] = {};
    int32_t m_nFaceCount = 0;
    MemPool m_pool;
    RichElement* m_pHead = nullptr;
    RichElement* m_pLast = nullptr;
    RichElement* m_pPendFirst = nullptr;
    RichElement* m_pPendLast = nullptr;
    int32_t m_nPendCount = 0;
    RichElement* m_pCaretElement = nullptr;
    RichElement* m_pSelFirst = nullptr;
    RichElement* m_pSelEnd = nullptr;
    POINT m_ptDragStart{};
    POINT m_ptDragEnd{};
    bool m_bDragging = false;
    DWORD m_dwHoverLink = 0; // id, so that a freed link is never touched
    // The first element of the top line of the last redraw, where hit tests of points in
    // the view may start; null whenever a layout may have moved lines over it.
    RichElement* m_pViewTop = nullptr;
    bool m_bRepaintPending = false;
    DWORD m_dwRedrawTime = 0;
    std::map<RichElement*, DWORD> m_objectMap;
    std::vector<DWORD> m_shownObjects;
    std::vector<DWORD> m_cache;
    int32_t m_nCacheTop = 0x0F000000;
    POINT m_ptCacheBound{};
    std::string m_strBackImage;
    COLORREF m_crBack = 0xFFFFFF;
    ScrollBar* m_pVBar = nullptr;
    ScrollBar* m_pHBar = nullptr;
    bool m_bVBarShown = false;
    bool m_bHBarShown = false;
    GameObject* m_pExtra = nullptr;
    // While a '<' tag is read: its '<' in the markup, and where the scan goes on when the
    // tag is taken (past its '>'; a reader that uses the text after the tag moves it on).
    const char* m_pTagStart = nullptr;
    const char* m_pScanResume = nullptr;
};
