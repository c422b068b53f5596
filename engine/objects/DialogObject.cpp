/*
 * Builds a dialog's look from one template picture by cutting it into nine pieces around a
 * transparent middle and drawing them onto a frame canvas. SetTemplate finds the pieces in the
 * picture, ComputeLayout places the same nine pieces around a client area of the wanted size, and
 * DrawFrame draws one set onto the other. Changes of template or client size end in DrawFrame,
 * which does nothing until Create has made the frame and title canvases. The canvases are looked
 * up by id on each use, so the methods check the result before drawing.
 */
#include "engine/objects/DialogObject.h"

#include "engine/objects/CanvasObject.h"

namespace {

// How far in front of the frame canvas its title and client lie.
constexpr double PART_DEPTH_OFFSET = 0.01;

int32_t RectWidth(const RECT& r) { return r.right - r.left; }
int32_t RectHeight(const RECT& r) { return r.bottom - r.top; }

// The nine pieces of a whole around its middle (L, T, R, B).
void SplitAroundMiddle(RECT* rects)
{
    // The whole and the middle must be set before the call; they are read here and left alone.
    // Neighbours share their edges, so the pieces meet without gap or overlap: whole {0,0,200,100}
    // with middle {10,10,190,90} gives the top {10,0,190,10} and the bottom right
    // {190,90,200,100}.
    const RECT whole = rects[DIALOG_WHOLE];
    const RECT mid = rects[DIALOG_CLIENT];
    rects[DIALOG_TOP_LEFT] = RECT{whole.left, whole.top, mid.left, mid.top};
    rects[DIALOG_TOP] = RECT{mid.left, whole.top, mid.right, mid.top};
    rects[DIALOG_TOP_RIGHT] = RECT{mid.right, whole.top, whole.right, mid.top};
    rects[DIALOG_LEFT] = RECT{whole.left, mid.top, mid.left, mid.bottom};
    rects[DIALOG_RIGHT] = RECT{mid.right, mid.top, whole.right, mid.bottom};
    rects[DIALOG_BOTTOM_LEFT] = RECT{whole.left, mid.bottom, mid.left, whole.bottom};
    rects[DIALOG_BOTTOM] = RECT{mid.left, mid.bottom, mid.right, whole.bottom};
    rects[DIALOG_BOTTOM_RIGHT] = RECT{mid.right, mid.bottom, whole.right, whole.bottom};
}

} // namespace

// The id 0 means that no canvas was set. The cast is unchecked, so the ids stored in the dialog
// must come from canvas objects.
CanvasObject* DialogObject::CanvasById(DWORD id) { return id ? static_cast<CanvasObject*>(FindObject(id)) : nullptr; }

//---- Creation ----

void DialogObject::CreateWithBackground(const ImageRef* frameTemplate, const ImageRef* background, int32_t clientWidth,
                                        int32_t clientHeight)
{
    // Stored before Create, whose DrawFrame already reads it. A null background leaves an empty
    // reference, and the client area is then filled with the colour.
    m_background = background ? *background : ImageRef{};
    Create(frameTemplate, m_crFill, clientWidth, clientHeight);
}

void DialogObject::Create(const ImageRef* frameTemplate, COLORREF fillColor, int32_t clientWidth, int32_t clientHeight)
{
    m_crFill = fillColor;
    SetTemplate(frameTemplate);
    // No canvas ids are stored yet on a new dialog, so the DrawFrame inside this call returns at
    // once; the layout is kept for the DrawFrame below.
    ComputeLayout(clientWidth, clientHeight);
    // The sizes given here are placeholders: DrawFrame resizes both canvases to their frame
    // rectangles.
    CanvasObject* frame = CreateCanvas(100, 100, NO_COLOR_KEY);
    CanvasObject* title = CreateCanvas(0, 0, NO_COLOR_KEY);
    if (!frame || !title)
        return;
    // DrawFrame finds the canvases through these ids, so they must be stored before it runs.
    m_dwFrameId = frame->GetId();
    m_dwTitleId = title->GetId();
    frame->BringToTop();
    title->BringToTop();
    DrawFrame();
    title->SetDepth(frame->GetDepth() + PART_DEPTH_OFFSET);
    frame->AddChild(title, LINK_PART);
    // From here on the dialog answers position, size and visibility with the frame's values, and
    // moving the dialog moves the frame with its parts.
    SetTarget(frame, LINK_PART);
}

void DialogObject::SetTitle(const char* text)
{
    // A null text counts as an empty one. Before Create the text is just kept, and the first
    // DrawFrame draws it.
    m_strTitle = text ? text : "";
    DrawTitle();
    if (CanvasObject* title = GetTitleCanvas())
        title->Refresh();
}

//---- Frame ----

void DialogObject::SetTemplate(const ImageRef* frameTemplate)
{
    m_template = frameTemplate ? *frameTemplate : ImageRef{};
    Sprite probe;
    probe.SetRef(m_template);
    const int32_t x = m_template.x, y = m_template.y, w = m_template.width, h = m_template.height;
    const int32_t cx = x + w / 2;
    // Positions include the template's own x and y within its picture, as do the rectangles stored
    // below, which DrawFrame uses as sources.
    auto clear = [&probe](int32_t px, int32_t py) { return probe.GetPixelAlpha(px, py) == 0; };

    // The search runs down the centre column. For a 30 x 30 template at (0, 0) with a border 10
    // thick, cx is 15, top is 0, bottom becomes 30 and seed stops at 10, the first transparent row
    // inside the border.
    int32_t top = y; // first opaque row of the centre column
    while (top < y + h && clear(cx, top))
        ++top;
    int32_t bottom = y + h - 1; // one past the lowest opaque row, once moved
    while (bottom >= y && clear(cx, bottom))
        --bottom;
    ++bottom;
    int32_t seed = top; // the first transparent row below the top edge
    while (seed < bottom && !clear(cx, seed))
        ++seed;
    // No transparent row lies between the edges, so the search starts from the middle row instead.
    // If that pixel is opaque too, the middle can stay empty, and pieces without width or height
    // are skipped when drawing.
    if (seed >= bottom)
        seed = y + h / 2;

    // Grows from one point: sideways along the seed row, then up and down the centre column. The
    // hole's size is thus read from one row and one column. In the 30 x 30 example it becomes
    // {10,10,20,20}.
    RECT middle{cx, seed, cx, seed};
    while (middle.left - 1 >= x && clear(middle.left - 1, seed))
        --middle.left;
    while (middle.right < x + w && clear(middle.right, seed))
        ++middle.right;
    while (middle.top - 1 >= y && clear(cx, middle.top - 1))
        --middle.top;
    while (middle.bottom < y + h && clear(cx, middle.bottom))
        ++middle.bottom;

    m_rcTemplate[DIALOG_WHOLE] = RECT{x, y, x + w, y + h};
    m_rcTemplate[DIALOG_CLIENT] = middle;
    SplitAroundMiddle(m_rcTemplate);

    // With a live frame the outer size is kept: a frame 200 wide whose new left and right borders
    // are 10 each leaves a client width of 180. During the first Create there is no frame yet, and
    // this step is skipped.
    if (CanvasObject* frame = GetFrameCanvas()) {
        const int32_t clientWidth = static_cast<int32_t>(frame->GetWidth()) - RectWidth(m_rcTemplate[DIALOG_TOP_LEFT]) -
                                    RectWidth(m_rcTemplate[DIALOG_TOP_RIGHT]);
        const int32_t clientHeight = static_cast<int32_t>(frame->GetHeight()) -
                                     RectHeight(m_rcTemplate[DIALOG_TOP_LEFT]) -
                                     RectHeight(m_rcTemplate[DIALOG_BOTTOM_LEFT]);
        ComputeLayout(clientWidth, clientHeight);
    }
}

void DialogObject::ComputeLayout(int32_t clientWidth, int32_t clientHeight)
{
    // Border thickness comes from the template's corners and does not scale. Borders of 10 around
    // a client area of 180 x 80 give a whole of {0,0,200,100} and a client rectangle of
    // {10,10,190,90}.
    const int32_t left = RectWidth(m_rcTemplate[DIALOG_TOP_LEFT]);
    const int32_t top = RectHeight(m_rcTemplate[DIALOG_TOP_LEFT]);
    const int32_t right = RectWidth(m_rcTemplate[DIALOG_TOP_RIGHT]);
    const int32_t bottom = RectHeight(m_rcTemplate[DIALOG_BOTTOM_LEFT]);
    const int32_t w = left + right + clientWidth, h = top + bottom + clientHeight;
    m_rcFrame[DIALOG_WHOLE] = RECT{0, 0, w, h};
    m_rcFrame[DIALOG_CLIENT] = RECT{left, top, w - right, h - bottom};
    SplitAroundMiddle(m_rcFrame);
    DrawFrame();
}

void DialogObject::SetClientSize(int32_t clientWidth, int32_t clientHeight)
{
    ComputeLayout(clientWidth, clientHeight);
}

void DialogObject::SizeTo(CanvasObject* canvas, const RECT& rect)
{
    // The object's size and its pixel buffer are set alike, so the picture is not stretched when
    // shown.
    canvas->Resize(RectWidth(rect), RectHeight(rect));
    canvas->ResizeBuffer(RectWidth(rect), RectHeight(rect));
}

void DialogObject::PlaceOnFrame(GameObject* object, CanvasObject* frame, const RECT& rect)
{
    // Objects are positioned by their centre, so half the size is added: frame left 100, rectangle
    // left 10 and width 180 give x = 200. The size is read from the object, which must therefore
    // be sized first.
    const int32_t w = static_cast<int32_t>(object->GetWidth()), h = static_cast<int32_t>(object->GetHeight());
    object->MoveTo(frame->GetLeft() + rect.left + w / 2, frame->GetTop() + rect.top + h / 2);
}

void DialogObject::DrawTitle()
{
    CanvasObject* title = GetTitleCanvas();
    if (!title)
        return;
    title->Clear();
    title->SetFont(14, 400, "宋体");
    title->DrawText(7, 5, m_strTitle.c_str());
}

void DialogObject::DrawFrame()
{
    CanvasObject* frame = GetFrameCanvas();
    CanvasObject* title = GetTitleCanvas();
    if (!frame || !title)
        return;
    // Sizes come first, because placing and drawing the parts depend on them.
    SizeTo(frame, m_rcFrame[DIALOG_WHOLE]);
    SizeTo(title, m_rcFrame[DIALOG_TOP]);
    if (CanvasObject* client = GetClientObject()) {
        SizeTo(client, m_rcFrame[DIALOG_CLIENT]);
        PlaceOnFrame(client, frame, m_rcFrame[DIALOG_CLIENT]);
    }
    DrawTitle();
    PlaceOnFrame(title, frame, m_rcFrame[DIALOG_TOP]);
    // Old pixels must go before drawing, or they would show through transparent parts of the new
    // pieces.
    frame->Clear();

    static constexpr int kEdgePieces[] = {DIALOG_TOP_LEFT, DIALOG_TOP,         DIALOG_TOP_RIGHT, DIALOG_LEFT,
                                          DIALOG_RIGHT,    DIALOG_BOTTOM_LEFT, DIALOG_BOTTOM,    DIALOG_BOTTOM_RIGHT};
    for (int piece : kEdgePieces) {
        const RECT& source = m_rcTemplate[piece];
        const RECT& dest = m_rcFrame[piece];
        // An empty piece has nothing to draw (and a zero size would mean the whole canvas).
        if (RectWidth(source) <= 0 || RectHeight(source) <= 0 || RectWidth(dest) <= 0 || RectHeight(dest) <= 0)
            continue;
        // The copy keeps the template's picture and narrows it to one piece. Corners have equal
        // source and target sizes; a top edge 10 wide is stretched to 180 in a frame 200 wide.
        ImageRef part = m_template;
        part.x = source.left;
        part.y = source.top;
        part.width = RectWidth(source);
        part.height = RectHeight(source);
        frame->DrawImage(&part, dest.left, dest.top, RectWidth(dest), RectHeight(dest), 0.0, 1.0);
    }

    const RECT& client = m_rcFrame[DIALOG_CLIENT];
    // A background picture takes precedence over the fill colour.
    if (m_background.record) {
        if (RectWidth(client) > 0 && RectHeight(client) > 0)
            frame->DrawImage(&m_background, client.left, client.top, RectWidth(client), RectHeight(client), 0.0, 1.0);
    } else {
        // The canvas's drawing colour is borrowed for the fill and put back afterwards.
        const COLORREF saved = frame->GetColor();
        frame->SetColor(m_crFill, 1.0);
        // DrawRect is given the last row and column inside the area: {10,10,190,90} is filled from
        // 10 to 189 across and from 10 to 89 down.
        frame->DrawRect(client.left, client.top, client.right - 1, client.bottom - 1, TRUE, 1);
        frame->SetColor(saved, 1.0);
    }
}

//---- Client area ----

void DialogObject::AttachPart(CanvasObject* part, CanvasObject* frame)
{
    part->SetDepth(frame->GetDepth() + PART_DEPTH_OFFSET);
    // Linking does not pass on the current visibility, so a part added to a dialog already on
    // screen must be shown here.
    if (IsShown())
        part->Show();
    part->Refresh();
    frame->AddChild(part, LINK_PART);
}

void DialogObject::SetClientObject(CanvasObject* object)
{
    CanvasObject* old = GetClientObject();
    CanvasObject* frame = GetFrameCanvas();
    // Setting the current client again keeps it: deleting it would leave it in use.
    if (old && old != object) {
        if (frame) // no longer shown or moved with the dialog while it waits
            frame->RemoveChild(old->GetId());
        DeleteObject(old, TRUE);
    }
    // A null object leaves the dialog without a client. The id is stored even without a frame
    // canvas, but the object is then not linked.
    m_dwClientId = object ? object->GetId() : 0;
    if (object && frame)
        AttachPart(object, frame);
}

RECT* DialogObject::GetClientRect(RECT* out)
{
    *out = m_rcFrame[DIALOG_CLIENT];
    return out;
}

CanvasObject* DialogObject::GetClientCanvas()
{
    // If the earlier client was deleted elsewhere, its id finds nothing and a new canvas is made.
    if (CanvasObject* client = GetClientObject())
        return client;
    const RECT& area = m_rcFrame[DIALOG_CLIENT];
    CanvasObject* client = CreateCanvas(RectWidth(area), RectHeight(area), NO_COLOR_KEY);
    if (!client)
        return nullptr;
    m_dwClientId = client->GetId();
    client->BringToTop();
    if (CanvasObject* frame = GetFrameCanvas()) {
        // The canvas already has the area's size, so it can be placed at once, without waiting for
        // DrawFrame.
        PlaceOnFrame(client, frame, area);
        AttachPart(client, frame);
    }
    return client;
}
