/*
 * Builds message popups, a system details popup, a statistics note and a text board for a calling
 * UIObject. Both popups make a new MessagePanel on each call, draw into the canvas it returns and
 * fade in at the middle of the screen. The note and the board are single canvases instead, made on
 * first use and found again by name, so hiding them keeps them for the next call. Only the note is
 * redrawn over time, by StepSystemNote running as an action; the others are drawn during the call.
 */
#include "engine/objects/SystemPopups.h"

#include "engine/core/GameCore.h"
#include "engine/modules/paint/PaintModule.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/MessagePanel.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PopupText.h"
#include "engine/objects/TextButton.h"
#include "engine/objects/UIObject.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"
#include "engine/util/MemPool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// PopupMessage reads its three colours from the calling object's integer properties under these
// numbers.
constexpr int32_t PROPERTY_POPUP_TEXT = 8;
constexpr int32_t PROPERTY_POPUP_KEY = 9;
constexpr int32_t PROPERTY_POPUP_BORDER = 10;
constexpr int32_t POPUP_MARGIN = 10;
constexpr double POPUP_DEPTH = 100000.0;
constexpr double FADE_STEP = 0.1;
constexpr COLORREF BOARD_KEY = 0x8000;
constexpr DWORD NOTE_PERIOD = 1000;

MessagePanel* NewPanel(UIObject& self)
{
    auto* panel = new MessagePanel;
    self.AddToScene(panel);
    // A panel that was not registered has no owner but this function, so it is deleted here and
    // the caller gets null.
    if (!panel->IsRegistered()) {
        delete panel;
        return nullptr;
    }
    return panel;
}

// A canvas's pixels and size both set to width x height.
void ResizeCanvas(CanvasObject* canvas, int32_t width, int32_t height)
{
    canvas->ResizeBuffer(width, height);
    canvas->Resize(width, height);
}

// Shows the object in the middle of the screen from opacity 0 and fades it in.
void FadeInAtCentre(UIObject& self, GameObject* object)
{
    object->MoveTo(self.GetScreenWidth() / 2, self.GetScreenHeight() / 2);
    // Opacity drops to 0 before Show, so the object does not flash at full strength before the
    // fade starts.
    object->SetAlpha(0.0);
    object->Show();
    object->Refresh();
    self.FadeTo(object, FADE_STEP, 1.0, 0, nullptr);
}

// Gives 0.0 when the core is null or no paint module is found in it.
double FpsOf(GameCore* core)
{
    auto* paint = core ? dynamic_cast<PaintModule*>(core->FindModule(MODULE_ID_PAINT)) : nullptr;
    return paint ? paint->GetFps() : 0.0;
}

// The attribute lets the compiler check the values against the format. Counted from 1, the format
// is the fourth parameter and its values start at the fifth.
void DrawFormatted(CanvasObject* canvas, int32_t x, int32_t y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void DrawFormatted(CanvasObject* canvas, int32_t x, int32_t y, const char* format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    // Text beyond 127 characters is cut, and the result still ends with a null.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    canvas->DrawText(x, y, text);
}

// Places the buttons and the count canvas along the bottom of the popup's canvas.
void PlacePopupButtons(MessagePanel* panel, CanvasObject* canvas)
{
    TextButton* ok = panel->GetOkButton();
    TextButton* cancel = panel->GetCancelButton();
    CanvasObject* count = panel->GetCountCanvas();
    const double x = canvas->GetX();
    // The row lies 20 pixels above the canvas's bottom edge: a height of 200 centred at y 300
    // gives 300 + 100 - 20 = 380, with the bottom at 400.
    const double row = canvas->GetY() + WholePart(canvas->GetHeight()) / 2 - 20;
    if (ok && !cancel) {
        ok->MoveTo(x, row);
        if (count)
            count->MoveTo(canvas->GetRight() - POPUP_MARGIN, row);
    } else if (ok && cancel) {
        // Each button keeps 10 pixels from the middle: an OK button 60 wide is centred at x - 40,
        // so its right edge is at x - 10.
        ok->MoveTo(x - ok->GetWidth() / 2 - 10, row);
        cancel->MoveTo(x + cancel->GetWidth() / 2 + 10, row);
        // With two buttons in the row the count moves up, its bottom edge on the top of OK.
        if (count)
            count->MoveTo(canvas->GetRight() - POPUP_MARGIN, ok->GetTop() - count->GetHeight() / 2);
    } else {
        // A Cancel button alone takes the middle, where OK would be.
        if (cancel)
            cancel->MoveTo(x, row);
        if (count)
            count->MoveTo(x + count->GetHeight() / 2, row);
    }
    for (GameObject* part :
         {static_cast<GameObject*>(ok), static_cast<GameObject*>(cancel), static_cast<GameObject*>(count)})
        if (part)
            part->Refresh();
}

// Draws the current counts and frame rate and returns 0, or returns 1 without drawing when the
// object is not a canvas or has no module to count from.
DWORD StepSystemNote(GameObject* object, void*, GameCore* core, DWORD)
{
    auto* note = dynamic_cast<CanvasObject*>(object);
    ObjectModule* objects = object ? object->GetModule() : nullptr;
    if (!note || !objects)
        return 1;
    // Without this the new numbers would be drawn over the old ones.
    note->Clear();
    note->BringToFront();
    DrawFormatted(note, 0, 0, "实体:%ld", static_cast<long>(objects->GetObjectCount()));
    DrawFormatted(note, 0, 20, "事件:%ld", static_cast<long>(objects->CountActiveTimers()));
    DrawFormatted(note, 0, 40, "FPS :%0.1f", FpsOf(core));
    note->Refresh();
    return 0;
}

// Null both when nothing has the name and when the named object is not a canvas; the callers then
// make a new canvas.
CanvasObject* FindCanvas(UIObject& self, const char* name)
{
    return dynamic_cast<CanvasObject*>(self.FindObjectByName(name));
}

} // namespace

void PopupMessage(UIObject& self, const char* text, const ObjectEvent* okEvent, const ObjectEvent* cancelEvent,
                  int32_t seconds)
{
    MessagePanel* panel = NewPanel(self);
    if (!panel)
        return;
    // The 10 x 10 is only a start. The text can be measured once the canvas exists and has its
    // font, and ResizeCanvas then sets the final size.
    CanvasObject* canvas = panel->Create(10, 10, okEvent, cancelEvent, seconds);
    if (!canvas)
        return;
    canvas->SetColor(static_cast<COLORREF>(self.GetIntProperty(PROPERTY_POPUP_TEXT)), 1.0);
    canvas->SetFont(15, 400, WIDGET_FONT_FACE);
    canvas->SetMargins(POPUP_MARGIN, POPUP_MARGIN);
    const std::vector<std::string> lines = SplitPopupLines(text);
    // Used for fitting the popup and again for stepping from line to line, so both measure a line
    // in the same way.
    const auto lineHeight = [canvas](const std::string& line, int32_t width) {
        return canvas->MeasureTextHeight(line.c_str(), width);
    };
    const PopupSize size = FitPopupSize(lines, lineHeight);
    ResizeCanvas(canvas, size.width, size.height);
    canvas->SetKeyColor(static_cast<COLORREF>(self.GetIntProperty(PROPERTY_POPUP_KEY)));
    canvas->Clear();
    // The wider border goes first, so that the thin one drawn over it leaves part of it visible.
    canvas->DrawBorder(0, 2);
    canvas->DrawBorder(static_cast<COLORREF>(self.GetIntProperty(PROPERTY_POPUP_BORDER)), 1);
    int32_t y = POPUP_MARGIN;
    for (const std::string& line : lines) {
        canvas->DrawText(0, y, line.c_str());
        y += lineHeight(line, size.width);
    }
    // Has to follow the resize, because the buttons are placed from the canvas's final edges.
    PlacePopupButtons(panel, canvas);
    panel->SetDepth(POPUP_DEPTH);
    FadeInAtCentre(self, panel);
}

void PopupSystemDetails(UIObject& self)
{
    MessagePanel* panel = NewPanel(self);
    if (!panel)
        return;
    CanvasObject* canvas = panel->Create(300, 200, nullptr, nullptr, -1);
    if (!canvas)
        return;
    canvas->SetKeyColor(BOARD_KEY);
    canvas->Clear();
    canvas->DrawBorder(0, 1);
    canvas->SetColor(0xFFFFFF, 1.0);
    canvas->SetFont(15, 400, WIDGET_FONT_FACE);
    ObjectModule* objects = self.GetObjectModule();
    canvas->DrawText(100, 0, "<size=20>系统详情");
    // The figures are a snapshot from the moment the popup is built; a missing object module
    // counts as 0.
    DrawFormatted(canvas, 10, 20, "实体:%d", objects ? static_cast<int>(objects->GetObjectCount()) : 0);
    DrawFormatted(canvas, 10, 40, "事件:%d", objects ? static_cast<int>(objects->CountActiveTimers()) : 0);
    DrawFormatted(canvas, 10, 60, "内存申请:%lld Byte", static_cast<long long>(GetMemReservedBytes()));
    DrawFormatted(canvas, 10, 80, "内存使用:%lld Byte", static_cast<long long>(GetMemUsedBytes()));
    DrawFormatted(canvas, 10, 100, "FPS:%.1f 帧", FpsOf(self.GetCore()));
    FadeInAtCentre(self, panel);
}

void PopupSystemNote(UIObject& self, BOOL show)
{
    CanvasObject* note = FindCanvas(self, SYSTEM_NOTE_NAME);
    if (!note) {
        note = self.CreateCanvas(100, 100, NO_COLOR_KEY);
        if (!note)
            return;
        note->BringToTop();
        note->MoveTo(50.0, 50.0);
        note->SetName(SYSTEM_NOTE_NAME);
        note->SetColor(0xFF, 1.0);
        note->SetFont(15, 400, WIDGET_FONT_FACE);
        note->Refresh();
    }
    // Done on both paths: hiding ends the redrawing, and showing twice does not leave two step
    // actions on one note.
    self.StopObjectActions(note->GetId());
    if (!show) {
        note->Hide();
        note->Refresh();
        return;
    }
    note->BringToFront();
    note->Show();
    note->Refresh();
    self.StartAction(note, NOTE_PERIOD, StepSystemNote, nullptr, 0, nullptr);
}

void PopupSystemBoard(UIObject& self, const char* text, int32_t seconds)
{
    CanvasObject* board = FindCanvas(self, SYSTEM_BOARD_NAME);
    if (!board) {
        board = self.CreateCanvas(10, 10, NO_COLOR_KEY);
        if (!board)
            return;
        board->BringToTop();
        board->SetName(SYSTEM_BOARD_NAME);
        board->SetColor(0, 1.0);
        board->SetFont(15, 400, WIDGET_FONT_FACE);
        board->SetDraggable(TRUE);
    }
    // A null text shows the board again with whatever was last drawn on it.
    if (text) {
        TextStyle style{};
        board->GetStyle(&style);
        // A rough width of half the font height per byte, worked out in 64 bits so that a long
        // text does not overflow it, and cut to half the screen. With a height of 15, 40 bytes
        // give 300, while 200 bytes give 1500, which a screen 1920 wide cuts to 960.
        const int64_t estimate = static_cast<int64_t>(style.nHeight) * static_cast<int64_t>(std::strlen(text)) / 2;
        const int32_t halfScreen = self.GetScreenWidth() / 2;
        const int32_t width = halfScreen <= estimate ? halfScreen : static_cast<int32_t>(estimate);
        const int32_t height = board->MeasureTextHeight(text, width);
        ResizeCanvas(board, width + 2 * POPUP_MARGIN, height + 2 * POPUP_MARGIN);
        board->SetKeyColor(BOARD_KEY);
        board->SetMargins(POPUP_MARGIN, POPUP_MARGIN);
        board->Clear();
        board->DrawText(0, POPUP_MARGIN, text);
        board->DrawBorder(0, 2);
        board->DrawBorder(0xFFFFFF, 1);
    }
    board->BringToFront();
    FadeInAtCentre(self, board);
    // For 0 or less no timed hide is set, and the board stays up until something else hides it.
    if (seconds > 0) {
        const ObjectEvent hide{board->GetId(), EVENT_HIDE, 0, 0};
        self.Wait(static_cast<DWORD>(seconds) * 1000, &hide);
    }
}

void PopupHideSystemBoard(UIObject& self)
{
    GameObject* board = PopupGetSystemBoard(self);
    if (!board)
        return;
    // Actions on the board stop first, so that none of them goes on changing it once it is hidden.
    self.StopObjectActions(board->GetId());
    board->Hide();
    board->Refresh();
}

// Null as long as no object carries the board's name.
GameObject* PopupGetSystemBoard(UIObject& self) { return self.FindObjectByName(SYSTEM_BOARD_NAME); }
