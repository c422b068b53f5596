#pragma once
// CInputBar: the bottom strip of the side column ("InputBar"). It holds a row of up to
// twenty bar items (the system bar's buttons), the chat input line on its box with the
// quick-chat and send buttons, and the quick-phrase menu. It never sends anything itself:
// every user action becomes an event to "SubSystem", which sends the line or calls back.
// It also carries the silver shortcuts: the quick-silver panel of six presets (from the
// per-user data file) that bring the game silver to that amount, the safe box dialog, the
// preset dialog and the protection keypad, each made at first use and then only shown and
// hidden. The engine owns every object the bar makes. UI thread only.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/objects/Control.h"
#include "framework/protocol/SideColumnEvents.h"

class Button;
class CanvasObject;
class CNumKeyPadDlg;
class CSafeBoxDlg;
class CSetDepositDlg;
class CSkinPopupMenu;
class PopupMenu;
class RichEditBox;

constexpr const char* INPUT_BAR_NAME = "InputBar";
constexpr int INPUT_BAR_ITEMS = 20;
constexpr int QUICK_SILVER_PRESET_COUNT = 6;

constexpr DWORD EVENT_BAR_OPEN_SAFE_BOX = 80000079;
constexpr DWORD EVENT_BAR_OPEN_PRESETS = 80000080;
constexpr DWORD EVENT_BAR_PRESET_PICKED = 80000081; // param1: the preset's index
constexpr DWORD EVENT_BAR_PANEL_BLUR = 80010000;    // param2: points to the mouse's x, y

class CInputBar : public Control {
public:
    CInputBar() = default;
    ~CInputBar() override = default;

    // The background, the input box, the edit line and the two buttons, then Layout.
    void Create() override;
    // The silver panel's and the keypad's events (1); the rest to the base.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void Layout();
    // Into the first free place of the row, then Layout: 1; 0 and nothing changed when all
    // twenty are taken.
    virtual int AddBarItem(GameObject* pItem);
    // The text at the end of the edit line, which then takes the keyboard focus.
    virtual void AppendInputText(LPCSTR lpszText);
    virtual void ClearInput();
    // The typed line goes to "SubSystem" as event 80000076.
    virtual void SubmitInput();
    // A copy of the phrase, and a menu item that sends event 80000078 pointing at the copy.
    virtual void AddQuickPhrase(LPCSTR lpszText);
    // Opens the menu above the quick-chat button, or closes it; nothing before a phrase.
    virtual void ToggleQuickPhraseMenu();
    virtual void BuildQuickSilverPanel(int nItemWidth, int nItemHeight);
    virtual void ShowQuickSilverPanel(BOOL bShow);
    virtual void OpenSafeBox();
    virtual void OpenQuickSilverSettings();
    virtual void ShowPasswordPad(BOOL bShow, int nMix, int nMode);
    virtual void TakeSilver(int nTarget, int nAnswer);
    virtual int GetPadAnswer();
    virtual void LoadQuickSilverPresets();
    virtual void RefreshQuickSilverPanel();
    virtual void ApplyQuickSilver(int nTarget);

    // Text elements of the edit line; 0 when it is empty.
    int GetInputLength();
    // Hides the phrase menu (a phrase was picked).
    void HidePhraseMenu();

    const std::deque<std::string>& GetPhrases() const { return m_phrases; }
    GameObject* GetBarItem(int nIndex) const;
    RichEditBox* GetEditLine() const { return m_pEdit; }
    Button* GetQuickChatButton() const { return m_pQuickChat; }
    Button* GetSendButton() const { return m_pSend; }
    PopupMenu* GetPhraseMenu() const { return m_pPhraseMenu; }
    CanvasObject* GetBackground() const { return m_pBackground; }
    CanvasObject* GetInputBox() const { return m_pInputBox; }
    CSkinPopupMenu* GetQuickSilverPanel() const { return m_pSilverPanel; }
    CSafeBoxDlg* GetSafeBoxDialog() const { return m_pSafeBoxDlg; }
    CSetDepositDlg* GetPresetDialog() const { return m_pPresetDlg; }
    CNumKeyPadDlg* GetKeyPad() const { return m_pKeyPad; }
    int GetPreset(int i) const { return i >= 0 && i < QUICK_SILVER_PRESET_COUNT ? m_nPresets[i] : 0; }

private:
    // A button of the input line: its frame, its click event to "SubSystem", its sounds.
    Button* MakeButton(const ImageRef& image, DWORD dwSubSystem, DWORD dwEvent);
    void LayoutInputBox(int nWidth);
    // The open dialogs back to the middle of the view.
    void CentreSilverDialogs();

    // The menu items point at these; a deque never moves them.
    std::deque<std::string> m_phrases;
    GameObject* m_pItems[INPUT_BAR_ITEMS] = {};
    RichEditBox* m_pEdit = nullptr;
    Button* m_pQuickChat = nullptr;
    Button* m_pSend = nullptr;
    PopupMenu* m_pPhraseMenu = nullptr;
    CanvasObject* m_pInputBox = nullptr;
    CanvasObject* m_pBackground = nullptr;

    CSafeBoxDlg* m_pSafeBoxDlg = nullptr;
    CSetDepositDlg* m_pPresetDlg = nullptr;
    CSkinPopupMenu* m_pSilverPanel = nullptr;
    int m_nSelectedPreset = 0;
    int m_nPresets[QUICK_SILVER_PRESET_COUNT] = {};
    int m_nPendingTake = 0;
    CNumKeyPadDlg* m_pKeyPad = nullptr;
};
