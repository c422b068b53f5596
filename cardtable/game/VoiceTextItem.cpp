#include "cardtable/game/VoiceTextItem.h"

#include "engine/objects/CanvasObject.h"
#include "engine/objects/WidgetSupport.h"

namespace {

constexpr COLORREF HOVER_TINT = 0xFF0000;
constexpr COLORREF HOVER_FRAME = 0xBB5B6C;
constexpr int CAPTION_TOP = 3;

} // namespace

void CVoiceTextItem::Draw(DWORD state)
{
    CanvasObject* pCanvas = GetCanvas();
    if (!pCanvas)
        return;
    switch (state) {
    case TEXT_BUTTON_NORMAL:
        pCanvas->Clear();
        pCanvas->SetAlpha(1.0);
        pCanvas->SetFont(GetFontSize(), 400, WIDGET_FONT_FACE);
        pCanvas->DrawText(0, CAPTION_TOP, Caption().c_str());
        break;
    case TEXT_BUTTON_HOVER:
        pCanvas->SetFont(GetFontSize(), 700, WIDGET_FONT_FACE);
        pCanvas->Clear();
        pCanvas->SetAlpha(1.0);
        pCanvas->DrawText(0, CAPTION_TOP, Caption().c_str());
        pCanvas->Tint(HOVER_TINT, 0.2);
        pCanvas->DrawBorder(HOVER_FRAME, 1);
        break;
    case TEXT_BUTTON_PRESSED:
        pCanvas->SetAlpha(1.0);
        pCanvas->InvertRect(0, 0, pCanvas->GetCanvasWidth() - 1, pCanvas->GetCanvasHeight() - 1);
        break;
    case TEXT_BUTTON_DISABLED:
        pCanvas->Clear();
        pCanvas->SetFont(GetFontSize(), 400, WIDGET_FONT_FACE);
        pCanvas->SetAlpha(1.0);
        pCanvas->DrawText(0, CAPTION_TOP, Caption().c_str());
        break;
    default:
        break;
    }
    pCanvas->Refresh();
}
