#pragma once
// The steps the safe-box dialogs share: their frame and title, their buttons, their message
// boxes and their place on the view. UI thread only.

#include <functional>
#include <string>

#include "engine/objects/DialogObject.h"
#include "engine/objects/KeyColor.h"
#include "framework/panels/PartLinks.h"
#include "framework/protocol/ReplyCodes.h"

class Button;
class CGameApp;
class CanvasObject;

namespace safebox {

constexpr double PART_DEPTH = 0.02;
constexpr COLORREF CAPTION_COLOR = 0x2E23;
constexpr int TEXT_FONT = 12;
// The rule under the deposit dialogs' texts.
constexpr COLORREF RULE_COLOUR = 0x64A08C;
// The silver of the own player record; 0 without one.
int OwnSilver();

// The frame of frames 0 and 1 of "系统信息框模板" around the client size, and the title.
void CreateFrame(DialogObject& dialog, int nClientWidth, int nClientHeight, const char* pszTitle);
// The title drawn as the safe-box dialogs draw it: at (5, 6) in "宋体" 12.
void DrawTitle(CanvasObject* pTitle, const std::string& title);
// A canvas 30 pixels smaller than the client area, in its middle, made the client object.
CanvasObject* CreateMarginCanvas(DialogObject& dialog);
// The "宋体" font at a size and weight, black, with the given gaps.
void SetTextFont(CanvasObject* pCanvas, int nSize, int nWeight, int nGap);
// The deposit dialogs' client canvas drawn anew: the texts (in the text font) that drawTexts
// writes for the canvas size, then the rule across the canvas at the height it returns.
void DrawRuledClient(CanvasObject* pCanvas, const std::function<int(int nWidth, int nHeight)>& drawTexts);

// A button of frame 0 of the image, sending {dialog, event, param} when clicked, with the
// button sounds, 0.02 above the dialog, centred at (x, y) and linked to the parent; the
// caption is drawn centred when given. Null when the dialog is not registered.
Button* MakeButton(DialogObject& dialog, GameObject* pParent, const char* pszImage, DWORD dwEvent, EngineParam param,
                   const char* pszCaption, double x, double y);
// The close button "系统信息框_关闭" at the dialog's top-right corner.
Button* MakeCloseButton(DialogObject& dialog, DWORD dwEvent);
// "确定" and "取消" of "系统通知框_按钮", 24 pixels either side of the canvas centre; "确定".
Button* MakeOkCancel(DialogObject& dialog, CanvasObject* pCanvas, double y, DWORD dwOk, DWORD dwCancel);

// A message box of the safe box: count-down 10, face "pqf打牌", one answer (the first event
// may be null) or two.
void ShowBox(const std::string& text, const ObjectEvent* pFirst = nullptr);
void ShowQuestion(const std::string& text, const ObjectEvent* pFirst);
// The wait text of the communication thread.
void ShowWait(const char* pszText, BOOL bShow);

// Moves the object to the middle of the view and refreshes it.
void CentreOnView(GameObject* pObject);
// Hides and refreshes.
void Close(GameObject* pObject);
// The event {0, id, 0, 0} to the scene's object of that name, when there is one.
void Tell(UIObject& from, const char* pszName, DWORD dwEvent);

} // namespace safebox
