#include "engine/objects/MenuItem.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/WidgetMath.h"
#include "engine/objects/WidgetSupport.h"

namespace {

constexpr COLORREF MENU_HOVER_TINT = 0xFF0000;
constexpr COLORREF MENU_HOVER_FRAME = 0xBB5B6C;

void DrawCaption(CanvasObject* canvas, const std::string& caption)
{
    canvas->DrawTextCentered(WholePart(canvas->GetWidth() * 0.5), WholePart(canvas->GetHeight() * 0.5),
                             caption.c_str());
}

} // namespace

void MenuItem::Draw(DWORD state)
{
    CanvasObject* canvas = GetCanvas();
    if (!canvas)
        return;
    switch (state) {
    case TEXT_BUTTON_NORMAL:
        canvas->Clear();
        canvas->SetAlpha(1.0);
        canvas->SetFont(GetFontSize(), 400, WIDGET_FONT_FACE);
        DrawCaption(canvas, Caption());
        break;
    case TEXT_BUTTON_HOVER:
        canvas->SetFont(GetFontSize(), 700, WIDGET_FONT_FACE);
        canvas->Clear();
        canvas->SetAlpha(1.0);
        DrawCaption(canvas, Caption());
        canvas->Tint(MENU_HOVER_TINT, 0.2);
        canvas->DrawBorder(MENU_HOVER_FRAME, 1);
        break;
    case TEXT_BUTTON_PRESSED:
        canvas->SetAlpha(1.0);
        canvas->InvertRect(0, 0, canvas->GetCanvasWidth() - 1, canvas->GetCanvasHeight() - 1);
        break;
    case TEXT_BUTTON_DISABLED:
        canvas->Clear();
        canvas->SetFont(GetFontSize(), 400, WIDGET_FONT_FACE);
        canvas->SetAlpha(0.3);
        DrawCaption(canvas, Caption());
        break;
    default:
        break;
    }
    canvas->Refresh();
}
