/*
 * Keeps a position, a page and a range, and draws them as a thumb on a track. Mouse input on both
 * canvases comes back to OnEvent as private messages; a drag or a press is turned into a position
 * by the ScrollGeometry functions, goes through SetScroll, which stores it and lays out the thumb
 * and arrow buttons, and is then reported by NotifyChanged. SetScroll itself reports nothing, so
 * an owner can call it while handling a change without setting off another. Create has to come
 * first: without the track and thumb canvases nothing is laid out or painted.
 */
#include "engine/objects/ScrollBar.h"

#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/ScrollGeometry.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"

namespace {

// The bar's own messages for its canvases' input.
constexpr DWORD MSG_THUMB_ENTER = 80000002;
constexpr DWORD MSG_THUMB_LEAVE = 80000003;
constexpr DWORD MSG_THUMB_DOWN = 80000004;
constexpr DWORD MSG_THUMB_CLICK = 80000005;
constexpr DWORD MSG_THUMB_DRAG = 80000006;
constexpr DWORD MSG_TRACK_DOWN = 80000007;

// Parts glued to the track: everything of LINK_PART but proportional resizing.
constexpr DWORD LINK_TRACK_PART = 0x1BC0AB;
// The thumb icon follows the thumb's moves, depth, size, showing and hiding.
constexpr DWORD LINK_THUMB_ICON = 0x1980A2;

constexpr COLORREF THUMB_FILL = 0x808080;
constexpr COLORREF TRACK_FILL = 0x808040;

void Fill(CanvasObject* canvas, COLORREF color)
{
    canvas->SetKeyColor(color);
    canvas->Clear();
}

// Resizes a canvas's pixels and its size.
void ResizeCanvas(CanvasObject* canvas, double width, double height)
{
    // The pixel buffer takes whole pixels while the object's size keeps its fraction: a width of
    // 37.5 gives 37 pixels and a size of 37.5.
    canvas->ResizeBuffer(WholePart(width), WholePart(height));
    canvas->Resize(width, height);
}

} // namespace

void ScrollBar::Create(DWORD notifyId, int32_t width, int32_t height, DWORD vertical, DWORD extra)
{
    m_dwNotifyId = notifyId;
    m_dwVertical = vertical;
    m_dwExtra = extra;
    m_pThumb = CreateCanvas(width, height, NO_COLOR_KEY);
    m_pTrack = CreateCanvas(width, height, NO_COLOR_KEY);
    // One canvas may exist although the other could not be made, so the other methods test the
    // pointers they use.
    if (!m_pThumb || !m_pTrack)
        return;
    Fill(m_pThumb, THUMB_FILL);
    const DWORD thumbEvents[] = {EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE, EVENT_LBUTTON_DOWN, EVENT_LCLICK, EVENT_LDRAG};
    // The ids count up from here in the array's order: enter 80000002, leave 80000003, down
    // 80000004, click 80000005, drag 80000006. Reordering the array or the constants alone would
    // send input to the wrong case in OnEvent.
    DWORD message = MSG_THUMB_ENTER;
    for (DWORD id : thumbEvents)
        m_pThumb->BindEvent(id, GetId(), message++, 0, 0);
    Fill(m_pTrack, TRACK_FILL);
    m_pTrack->BindEvent(EVENT_LBUTTON_DOWN, GetId(), MSG_TRACK_DOWN, 0, 0);
    SetTarget(m_pTrack, LINK_PART);
    m_pThumb->SetDepth(m_pTrack->GetDepth() + 0.1);
    m_pTrack->AddChild(m_pThumb, LINK_TRACK_PART);
    Repaint();
}

void ScrollBar::SetThumbIcon(ImageRef image)
{
    if (!m_pThumb)
        return;
    // A second call only swaps the picture; the link made by the first call stays.
    if (m_pThumbIcon) {
        m_pThumbIcon->SetImage(&image, TRUE);
        return;
    }
    m_pThumbIcon = CreatePicture(image);
    if (!m_pThumbIcon)
        return;
    // The icon is matched to the thumb by hand once; the link made below carries later changes
    // over.
    m_pThumbIcon->MoveTo(m_pThumb->GetX(), m_pThumb->GetY());
    m_pThumbIcon->SetDepth(m_pThumb->GetDepth() + 0.5);
    if (m_pThumb->IsShown())
        m_pThumbIcon->Show();
    m_pThumb->AddChild(m_pThumbIcon, LINK_THUMB_ICON);
    m_pThumbIcon->Refresh();
}

void ScrollBar::CreateUpButton(ImageRef image)
{
    if (m_dwVertical)
        MakeArrowButton(image, EVENT_SCROLL_UP);
}

void ScrollBar::CreateDownButton(ImageRef image)
{
    if (m_dwVertical)
        MakeArrowButton(image, EVENT_SCROLL_DOWN);
}

void ScrollBar::CreateLeftButton(ImageRef image)
{
    if (!m_dwVertical)
        MakeArrowButton(image, EVENT_SCROLL_LEFT);
}

void ScrollBar::CreateRightButton(ImageRef image)
{
    if (!m_dwVertical)
        MakeArrowButton(image, EVENT_SCROLL_RIGHT);
}

void ScrollBar::MakeArrowButton(const ImageRef& image, DWORD eventId)
{
    if (!m_pTrack)
        return;
    auto* button = new Button;
    AddToScene(button);
    // A button that the scene did not take has no other owner and is deleted here. A registered
    // one is only pointed to and is not deleted by this class.
    if (!button->IsRegistered()) {
        delete button;
        return;
    }
    const ObjectEvent click{m_dwNotifyId, eventId, 0, 0};
    button->Create(&image, &click, 0, OBJECT_FLAG_PIXEL_HIT);
    button->SetDepth(m_pTrack->GetDepth() + 0.1);
    m_pTrack->AddChild(button, LINK_TRACK_PART);
    // SetScroll places the buttons it finds stored.
    if (eventId == EVENT_SCROLL_UP || eventId == EVENT_SCROLL_LEFT)
        m_pFirstButton = button;
    else
        m_pSecondButton = button;
    // The -1.0 keeps the stored line step, because SetLineStep takes only values above 0. While
    // the range is 0 the call returns before placing anything, and the button waits for a
    // SetScroll with another range.
    SetScroll(m_scroll.position, m_scroll.page, m_scroll.range, -1.0);
}

void ScrollBar::SetTrackImage(ImageRef image)
{
    if (!m_pTrack)
        return;
    Fill(m_pTrack, NO_COLOR_KEY);
    m_trackImage = image;
    Repaint();
}

void ScrollBar::SetThumbImage(ImageRef image)
{
    if (!m_pThumb)
        return;
    ResizeCanvas(m_pThumb, image.width, m_pThumb->GetHeight());
    Fill(m_pThumb, NO_COLOR_KEY);
    // The frame is the thumb's mouse state (0 idle, 1 under the pointer, 2 pressed), so it is
    // carried over; otherwise the new image would replace the state with its own frame.
    const int32_t state = m_thumbImage.frame;
    m_thumbImage = image;
    m_thumbImage.frame = state;
    Repaint();
}

int32_t ScrollBar::GetLength()
{
    // Each part is cut to whole pixels before it is added: a track of 100.6 and two buttons of
    // 20.6 give 140, not 141.
    int32_t length = m_pTrack ? WholePart(LengthOf(m_pTrack)) : 0;
    for (Button* button : {m_pFirstButton, m_pSecondButton})
        if (button)
            length += WholePart(LengthOf(button));
    return length;
}

int32_t ScrollBar::GetThumbLength() { return m_pThumb ? WholePart(LengthOf(m_pThumb)) : 0; }

void ScrollBar::SetLineStep(double step)
{
    if (step > 0.0)
        m_dLineStep = step;
}

// The position is stored as given; only the thumb's drawn place is cut to the track. With a track
// from 0 to 200, page 50 and range 200 the thumb is 50 long, and position 75 gives the centre 150
// * 75 / 150 + 25 = 100, so the thumb covers 75 to 125.
void ScrollBar::SetScroll(double position, double page, double range, double lineStep)
{
    m_scroll = ScrollPosition{position, page, range};
    // The range is a divisor in ScrollThumbLength. Leaving here also drops lineStep, although the
    // three scroll values are already stored.
    if (range == 0.0 || !m_pTrack || !m_pThumb)
        return;
    SetLineStep(lineStep);
    const double track = LengthOf(m_pTrack);
    const double e0 = StartOf(m_pTrack);
    const double e1 = EndOf(m_pTrack);
    const double length = ScrollThumbLength(track, page, range, m_dMinThumb);
    if (m_dwVertical)
        ResizeCanvas(m_pThumb, m_pThumb->GetWidth(), length);
    else
        ResizeCanvas(m_pThumb, length, m_pThumb->GetHeight());
    Repaint();
    // CanMove reads the thumb's length, so it is asked only after the resize above. Its answer
    // also keeps range - page, the divisor in ScrollThumbCentre, above 0.
    const double centre = CanMove() ? ScrollThumbCentre(track, e0, e1, length, position, page, range) : e0 + length / 2;
    if (m_dwVertical)
        m_pThumb->MoveTo(m_pTrack->GetX(), centre);
    else
        m_pThumb->MoveTo(centre, m_pTrack->GetY());
    m_pThumb->Refresh();
    if (m_pFirstButton) {
        // MoveTo takes a centre, so half the button's length brings its edge onto the track's: a
        // button of 20 before a track starting at 30 is centred at 20 and covers 10 to 30.
        const double at = e0 - LengthOf(m_pFirstButton) / 2;
        m_dwVertical ? m_pFirstButton->MoveTo(m_pTrack->GetX(), at) : m_pFirstButton->MoveTo(at, m_pTrack->GetY());
        m_pFirstButton->Refresh();
    }
    if (m_pSecondButton) {
        const double at = e1 + LengthOf(m_pSecondButton) / 2;
        m_dwVertical ? m_pSecondButton->MoveTo(m_pTrack->GetX(), at) : m_pSecondButton->MoveTo(at, m_pTrack->GetY());
        m_pSecondButton->Refresh();
    }
}

void ScrollBar::NotifyChanged() { SendScrollChanged(0); }

void ScrollBar::SendScrollChanged(EngineParam detail)
{
    // A SetScroll made by the target during the event changes m_scroll, but not the values the
    // target is reading.
    ScrollPosition copy = m_scroll;
    SendEvent(ObjectEvent{m_dwNotifyId, EVENT_SCROLL_CHANGED, ParamOf(&copy), detail});
}

void ScrollBar::Repaint()
{
    if (!m_pTrack || !m_pThumb)
        return;
    const struct {
        CanvasObject* canvas;
        const ImageRef& image;
    } parts[] = {{m_pTrack, m_trackImage}, {m_pThumb, m_thumbImage}};
    for (const auto& part : parts) {
        part.canvas->Clear();
        // Without an image the part is a plain box, the cleared canvas with a border.
        if (!part.image.record)
            part.canvas->DrawBorder(0, 1);
        else if (m_dwVertical)
            part.canvas->StretchVertical(part.image);
        else
            part.canvas->StretchHorizontal(part.image);
        part.canvas->Refresh();
    }
}

void ScrollBar::SetMinThumbLength(double length) { m_dMinThumb = length; }

void ScrollBar::Resize(double width, double height)
{
    if (!m_pTrack)
        return;
    // The buttons take their share of the new length: a vertical bar given a height of 300 with
    // two buttons of 20 gets a track of 260. If nothing is left, the old layout stays.
    int32_t length = WholePart(m_dwVertical ? height : width);
    for (Button* button : {m_pFirstButton, m_pSecondButton})
        if (button)
            length -= WholePart(LengthOf(button));
    if (length <= 0)
        return;
    if (m_dwVertical)
        ResizeCanvas(m_pTrack, width, length);
    else
        ResizeCanvas(m_pTrack, length, height);
    m_pTrack->Refresh();
    SetScroll(m_scroll.position, m_scroll.page, m_scroll.range, -1.0);
}

DWORD ScrollBar::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case MSG_THUMB_ENTER:
    // A click ends with the pointer still on the thumb, so it goes back to the state of entering
    // and not to 0.
    case MSG_THUMB_CLICK:
        SetThumbState(1);
        return 1;
    case MSG_THUMB_LEAVE:
        SetThumbState(0);
        return 1;
    case MSG_THUMB_DOWN:
        SetThumbState(2);
        return 1;
    case MSG_THUMB_DRAG:
        DragThumb(event);
        return 1;
    case MSG_TRACK_DOWN:
        PressTrack(event);
        return 1;
    default:
        return Control::OnEvent(event);
    }
}

void ScrollBar::SetThumbState(int32_t state)
{
    m_thumbImage.frame = state;
    Repaint();
}

void ScrollBar::DragThumb(const ObjectEvent& event)
{
    const InputState* state = EventInputState(*this, event);
    if (!state || !m_pTrack || !m_pThumb)
        return;
    const double at = m_dwVertical ? state->y : state->x;
    const double delta = m_dwVertical ? state->dy : state->dx;
    // While the pointer is past either end of the track, the thumb stays where it is and nothing
    // is reported.
    if (at < StartOf(m_pTrack) || at > EndOf(m_pTrack))
        return;
    // A drag is relative, the thumb's present start plus the move. With a track from 0 to 200, a
    // thumb of 50 starting at 30, a move of 5, page 50 and range 200 it gives 35 * 150 / 150 = 35.
    const double position = CanMove()
                                ? ScrollDragPosition(StartOf(m_pThumb), delta, StartOf(m_pTrack), LengthOf(m_pTrack),
                                                     LengthOf(m_pThumb), m_scroll.page, m_scroll.range)
                                : 0.0;
    SetScroll(position, m_scroll.page, m_scroll.range, -1.0);
    NotifyChanged();
}

void ScrollBar::PressTrack(const ObjectEvent& event)
{
    const InputState* state = EventInputState(*this, event);
    if (!state || !m_pTrack)
        return;
    const double at = m_dwVertical ? state->y : state->x;
    // A press is absolute: the pressed place becomes the start of the page. On a track from 0 to
    // 200 with page 100 and range 400, a press at 60 gives 60 * 400 / 200 = 120; the most it can
    // give is 300.
    const double position =
        m_scroll.range - m_scroll.page > 0.0
            ? ScrollPressPosition(at, StartOf(m_pTrack), LengthOf(m_pTrack), m_scroll.page, m_scroll.range)
            : 0.0;
    SetScroll(position, m_scroll.page, m_scroll.range, -1.0);
    NotifyChanged();
}

// Covers both divisors of the geometry: range - page for the thumb's centre and track - thumb for
// a drag have to be above 0.
bool ScrollBar::CanMove()
{
    return m_scroll.range - m_scroll.page > 0.0 && m_pTrack && m_pThumb && LengthOf(m_pTrack) > LengthOf(m_pThumb);
}

double ScrollBar::LengthOf(GameObject* object) { return m_dwVertical ? object->GetHeight() : object->GetWidth(); }

double ScrollBar::StartOf(GameObject* object) { return m_dwVertical ? object->GetTop() : object->GetLeft(); }

double ScrollBar::EndOf(GameObject* object) { return m_dwVertical ? object->GetBottom() : object->GetRight(); }
