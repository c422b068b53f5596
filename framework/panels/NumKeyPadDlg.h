#pragma once
// CNumKeyPadDlg: the on-screen keypad of the protection password ("NumKeyPadDlg"). Its ten
// digit keys show the digits in a new random order at every show; the typed digits show as
// '*'. "确定" turns 8 to 16 digits into the protection answer, tells the waiting object
// ("TakeDepositDlg" in mode 0, "InputBar" in mode 1), which reads the answer with
// GetResult while it is told, and then wipes the digits and the answer. The keyboard is not
// used. The engine owns the keypad and its parts. UI thread only.

#include <cstdint>
#include <random>

#include "engine/objects/DialogObject.h"

class Button;
class CInputBox;

constexpr const char* NUM_KEY_PAD_NAME = "NumKeyPadDlg";
constexpr int KEY_PAD_MIN_DIGITS = 8;
constexpr int KEY_PAD_MAX_DIGITS = 16;
constexpr int KEY_PAD_KEYS = 12;
constexpr int KEY_PAD_MODE_TAKE_DIALOG = 0;
constexpr int KEY_PAD_MODE_INPUT_BAR = 1;

constexpr DWORD EVENT_KEY_PAD_SUBMIT = 80000015;
constexpr DWORD EVENT_KEY_PAD_CLOSE = 80000016;
constexpr DWORD EVENT_KEY_PAD_DIGIT = 80000017; // param1: the key's index
constexpr DWORD EVENT_KEY_PAD_BACK = 80000018;
// The pad's answer to the one that opened it, by its mode: the take dialog, the input bar.
constexpr DWORD EVENT_KEY_PAD_TAKE_ANSWER = 80000012;
constexpr DWORD EVENT_KEY_PAD_BAR_ANSWER = 80000021;

// The sum of the digits' groups of four from the left (the last keeps the remaining one to
// four, at most four groups) plus mix / 10000 and mix % 10000, as the server checks it.
int32_t ComputeProtectionAnswer(const char* pszDigits, int32_t nMix);

class CNumKeyPadDlg : public DialogObject {
public:
    CNumKeyPadDlg();
    ~CNumKeyPadDlg() override;

    // Shuffles the digit keys first.
    void Show() override;
    DWORD OnEvent(const ObjectEvent& event) override;
    void DrawTitle() override;

    //---- Own operations, in slot order ----

    virtual void Create(int nMix);
    virtual void CreateEntryBox();
    virtual void CreateKeys();
    virtual void Submit();
    // Hides the keypad and wipes what was typed; nobody is told.
    virtual void Close();
    virtual void PressKey(int nKey);
    virtual void Backspace();
    // Zeroes the typed digits and the answer and clears the entry box.
    virtual void ClearEntry();
    virtual void ShuffleKeys();

    void SetMixNumber(int nMix) { m_nMix = nMix; }
    void SetMode(int nMode) { m_nMode = nMode; }
    // The answer of the submit that is being told; 0 at any other time.
    int GetResult() const { return m_nAnswer; }

    int GetDigitOnKey(int nKey) const { return nKey >= 0 && nKey < 10 ? m_nDigitMap[nKey] : -1; }
    int GetTypedCount() const;
    // For the tests: whether every byte of the typed digits is zero.
    bool IsEntryWiped() const;
    Button* GetKey(int nKey) const { return nKey >= 0 && nKey < KEY_PAD_KEYS ? m_pKeys[nKey] : nullptr; }
    CInputBox* GetEntryBox() const { return m_pEntryBox; }

private:
    void ShowMask();

    int m_nMode = 0;
    int m_nMix = 0;
    int m_nAnswer = 0;
    int m_nDigitMap[10];
    char m_szEntry[20] = {};
    Button* m_pKeys[KEY_PAD_KEYS] = {};
    CInputBox* m_pEntryBox = nullptr;
    std::mt19937 m_random;
};
