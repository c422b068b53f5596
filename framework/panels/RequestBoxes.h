#pragma once
// The boxes that put a question from or to another player at the table, on the information
// box: a request to see the cards, the own request to leave with a typed reason, and
// another player's request to leave, which refuses by itself when its count-down runs out.

#include <string>

#include "framework/panels/SystemInfoBox.h"

class RichEditBox;

// The look that the watch and the leave box share: the asker's name in red over two
// lines, no close button, no title, the notice frame and a face with its background.
class CAskerBox : public CSystemInfoBox {
public:
    void CreateCloseButton() override;
    void CreateFaceImage(LPCSTR lpszFace) override;
    BOOL LayoutText(CanvasObject* pCanvas, LPCSTR lpszText, int nFont) override;
    void DrawText(CanvasObject* pCanvas, LPCSTR lpszText) override;
    LPCSTR GetTemplateName() override;
    std::string GetTitleText() override;

protected:
    // The box text from the format with the asker's name, its '<' neutralised.
    std::string FormatAsker(LPCSTR lpszFormat, LPCSTR lpszName);
    // The extra height below the two lines (the leave box's reason).
    virtual int GetReasonHeight(CanvasObject*, int) { return 0; }
    virtual void DrawReason(CanvasObject*, int) {}

    int m_nNameLength = 0;
};

class CWatchRequestBox : public CAskerBox {
public:
    virtual void Show(LPCSTR lpszName, LPCSTR lpszFace, const ObjectEvent* pAccept, const ObjectEvent* pRefuse);
};

class CForceQuitBox : public CSystemInfoBox {
public:
    BOOL LayoutText(CanvasObject* pCanvas, LPCSTR lpszText, int nFont) override;
    void DrawText(CanvasObject* pCanvas, LPCSTR lpszText) override;
    // Hands the typed reason over with the first answer.
    void OnOk() override;

    //---- Own operations, in slot order ----

    virtual void Show(LPCSTR lpszText, const ObjectEvent* pFirst, const ObjectEvent* pSecond, int nReasonLines);
    virtual void SetReasonLimit(int nMaxLength);

    RichEditBox* GetReasonBox() const { return m_pReasonBox; }

private:
    RichEditBox* m_pReasonBox = nullptr;
    int m_nReasonLines = 3;
};

class CLeaveRequestBox : public CAskerBox {
public:
    // The count-down shows no number.
    void StartCountdown(int nSeconds) override;

    virtual void Show(LPCSTR lpszName, LPCSTR lpszReason, LPCSTR lpszFace, const ObjectEvent* pAgree,
                      const ObjectEvent* pRefuse, int nSeconds);

protected:
    int GetReasonHeight(CanvasObject* pCanvas, int nWidth) override;
    void DrawReason(CanvasObject* pCanvas, int nFont) override;

private:
    std::string m_strReason;
};
