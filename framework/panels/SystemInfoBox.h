#pragma once
// CSystemInfoBox: the skinned in-game message box. A framed dialog with a text, one or two
// answer buttons, a close button, an optional face picture and an optional count-down that
// answers by itself; the first button may open a link. It answers exactly once by sending
// one of the two events its creator gave, then deletes itself. Every step is a slot, so
// that the request boxes replace single steps.

#include <cstdint>
#include <string>

#include "engine/core/ObjectEvent.h"
#include "engine/objects/DialogObject.h"

class Button;
class CanvasObject;
class PictureObject;

// The count-down's tick; it runs three ticks beyond its seconds, so the answer after 0
// always comes.
constexpr DWORD INFO_BOX_TICK_MS = 1000;
constexpr int INFO_BOX_EXTRA_TICKS = 3;

constexpr DWORD INFO_BOX_TWO_BUTTONS = 0x1;
constexpr DWORD INFO_BOX_COUNTDOWN_CANCELS = 0x4;
constexpr DWORD INFO_BOX_FACE = 0x10;
constexpr DWORD INFO_BOX_FACE_ANIMATED = 0x20;

constexpr DWORD EVENT_INFO_BOX_TICK = 80000001;
constexpr DWORD EVENT_INFO_BOX_OK = 80000002;
constexpr DWORD EVENT_INFO_BOX_CANCEL = 80000003;

class CSystemInfoBox : public DialogObject {
public:
    CSystemInfoBox() = default;
    ~CSystemInfoBox() override = default;

    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    // Builds and lays out the whole box; the caller shows, places and stacks it. The box
    // must be registered first.
    virtual void Create(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nSeconds,
                        DWORD dwStyle, LPCSTR lpszFace, LPCSTR lpszFirstImage, LPCSTR lpszSecondImage);
    virtual void CreateButtons(const ObjectEvent* pFirst, const ObjectEvent* pSecond, LPCSTR lpszFirstImage,
                               LPCSTR lpszSecondImage);
    virtual Button* CreateOkButton(LPCSTR lpszImage);
    virtual Button* CreateCancelButton(LPCSTR lpszImage);
    virtual void CreateCloseButton();
    virtual void StartCountdown(int nSeconds);
    virtual void CreateFaceImage(LPCSTR lpszFace);
    // TRUE when it has set the text area's size itself.
    virtual BOOL LayoutText(CanvasObject* pCanvas, LPCSTR lpszText, int nFont);
    virtual void DrawText(CanvasObject* pCanvas, LPCSTR lpszText);
    virtual int GetButtonHeight();
    virtual int GetTextHeight();
    virtual int GetTextWidth();
    virtual int GetLineChars();
    virtual int GetMinLines();
    virtual int GetFaceWidth();
    virtual int GetReservedWord();
    virtual int GetFontSize();
    virtual int GetMargin();
    virtual int GetSpacing();
    virtual LPCSTR GetTemplateName();
    virtual std::string GetTitleText();
    virtual void OnCountdown();
    virtual void OnOk();
    virtual void OnCancel();
    virtual void SetLink(LPCSTR lpszLink, int nLinkMode);

    int GetCountdownSeconds() const { return m_nSeconds; }
    Button* GetOkButton() const { return m_pOkButton; }
    Button* GetCancelButton() const { return m_pCancelButton; }
    PictureObject* GetFacePicture() const { return m_pFace; }
    CanvasObject* GetCountCanvas() const { return m_pCountCanvas; }

protected:
    // A button of the skin image (or the fallback) that sends the event to this box.
    Button* MakeButton(LPCSTR lpszImage, LPCSTR lpszFallback, DWORD dwClickEvent);
    // Places an object of this box 0.02 above it and links it to the box.
    void AttachPart(GameObject* pPart, double x, double y);
    // Stops the ticks, sends the event and deletes the box.
    void Answer(const ObjectEvent& event);
    void RedrawCount();

    int m_nSeconds = 0;
    CanvasObject* m_pCountCanvas = nullptr;
    Button* m_pOkButton = nullptr;
    Button* m_pCancelButton = nullptr;
    PictureObject* m_pFace = nullptr;
    DWORD m_dwStyle = 0;
    int m_nTextWidth = 0;
    int m_nTextHeight = 0;
    ObjectEvent m_FirstEvent{};
    ObjectEvent m_SecondEvent{};
    std::string m_strLink;
    int m_nLinkMode = 0;
    // Kept for the count canvas's place: the text area's right edge and the buttons' centre.
    double m_dTextRight = 0;
    double m_dButtonsY = 0;
    CanvasObject* m_pTextCanvas = nullptr;
    bool m_bAnswered = false;
};
