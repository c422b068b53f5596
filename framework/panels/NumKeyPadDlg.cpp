#include "framework/panels/NumKeyPadDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "framework/panels/InputBox.h"
#include "framework/panels/SafeBoxParts.h"
#include "platform/win/SecureZero.h"

namespace {

constexpr int CLIENT_WIDTH = 190;
constexpr int CLIENT_HEIGHT = 180;
constexpr int ENTRY_LEFT = 12;
constexpr int ENTRY_TOP = 12;
constexpr int ENTRY_WIDTH = 166;
constexpr int ENTRY_HEIGHT = 32;
constexpr DWORD ENTRY_LINKS = 0x1980A2;
constexpr int KEY_COLUMNS = 4;
constexpr int KEY_PITCH_X = 44;
constexpr int KEY_PITCH_Y = 41;
constexpr int KEY_FIRST_X = 29;
constexpr int KEY_FIRST_Y = 71;
constexpr int KEY_WIDTH = 34;
constexpr int KEY_HEIGHT = 30;
constexpr int KEY_FONT = 18;
constexpr int OK_FONT = 14;
constexpr COLORREF KEY_CAPTION_COLOR = 0x2D22;
constexpr int KEY_BACK = 10;
constexpr int KEY_OK = 11;
constexpr int GROUP_DIGITS = 4;

void DrawKeyCaption(Button* pKey, const char* pszText, int nSize)
{
    CanvasObject* pCanvas = pKey->GetCaptionCanvas();
    if (!pCanvas)
        return;
    pCanvas->Clear();
    pKey->SetCaption(pszText, KEY_CAPTION_COLOR, nSize);
}

} // namespace

int32_t ComputeProtectionAnswer(const char* pszDigits, int32_t nMix)
{
    const size_t nLength = std::min(std::strlen(pszDigits), static_cast<size_t>(KEY_PAD_MAX_DIGITS));
    uint32_t nSum = 0; // wraps as the server's 32-bit sum would; four groups never come near
    for (size_t at = 0; at < nLength; at += GROUP_DIGITS) {
        char szGroup[GROUP_DIGITS + 1] = {};
        std::memcpy(szGroup, pszDigits + at, std::min<size_t>(GROUP_DIGITS, nLength - at));
        nSum += static_cast<uint32_t>(std::atoi(szGroup));
        SecureZeroMemory(szGroup, sizeof szGroup);
    }
    nSum += static_cast<uint32_t>(nMix / 10000 + nMix % 10000);
    return static_cast<int32_t>(nSum);
}

CNumKeyPadDlg::CNumKeyPadDlg() : m_random(std::random_device{}())
{
    std::iota(std::begin(m_nDigitMap), std::end(m_nDigitMap), 0);
}

CNumKeyPadDlg::~CNumKeyPadDlg() { SecureZeroMemory(m_szEntry, sizeof m_szEntry); }

void CNumKeyPadDlg::Show()
{
    ShuffleKeys();
    DialogObject::Show();
}

DWORD CNumKeyPadDlg::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_KEY_PAD_SUBMIT:
        Submit();
        break;
    case EVENT_KEY_PAD_CLOSE:
        Close();
        break;
    case EVENT_KEY_PAD_DIGIT:
        PressKey(static_cast<int>(event.param1));
        break;
    case EVENT_KEY_PAD_BACK:
        Backspace();
        break;
    default:
        break;
    }
    return DialogObject::OnEvent(event);
}

void CNumKeyPadDlg::DrawTitle() { safebox::DrawTitle(GetTitleCanvas(), GetTitle()); }

void CNumKeyPadDlg::Create(int nMix)
{
    SetName(NUM_KEY_PAD_NAME);
    SetMixNumber(nMix);
    safebox::CreateFrame(*this, CLIENT_WIDTH, CLIENT_HEIGHT, "请输入保护密码");
    CreateEntryBox();
    CreateKeys();
}

void CNumKeyPadDlg::CreateEntryBox()
{
    auto* pBox = new CInputBox;
    AddToScene(pBox);
    if (!pBox->IsRegistered()) {
        delete pBox;
        return;
    }
    m_pEntryBox = pBox;
    // No keys reach it, and it shows plain text.
    pBox->SetEditFlags(pBox->GetEditFlags() & ~7u);
    pBox->SetDepth(GetDepth() + safebox::PART_DEPTH);
    pBox->SetMaxLength(KEY_PAD_MAX_DIGITS);
    pBox->SetSize(ENTRY_WIDTH, ENTRY_HEIGHT);
    pBox->SetFocus();
    RECT client{};
    GetClientRect(&client);
    pBox->MoveTo(GetLeft() + client.left + ENTRY_LEFT + ENTRY_WIDTH / 2.0,
                 GetTop() + client.top + ENTRY_TOP + ENTRY_HEIGHT / 2.0);
    pBox->Show();
    pBox->Refresh();
    AddChild(pBox, ENTRY_LINKS);
}

void CNumKeyPadDlg::CreateKeys()
{
    safebox::MakeCloseButton(*this, EVENT_KEY_PAD_CLOSE);
    RECT client{};
    GetClientRect(&client);
    const double dLeft = GetLeft() + client.left, dTop = GetTop() + client.top;
    for (int i = 0; i < KEY_PAD_KEYS; ++i) {
        const DWORD dwEvent = i < KEY_BACK    ? EVENT_KEY_PAD_DIGIT
                              : i == KEY_BACK ? EVENT_KEY_PAD_BACK
                                              : EVENT_KEY_PAD_SUBMIT;
        const double x = dLeft + KEY_PITCH_X * (i % KEY_COLUMNS) + KEY_FIRST_X;
        const double y = dTop + KEY_PITCH_Y * (i / KEY_COLUMNS) + KEY_FIRST_Y;
        Button* pKey =
            safebox::MakeButton(*this, this, "系统通知框_按钮", dwEvent, i < KEY_BACK ? i : 0, nullptr, x, y);
        if (!pKey)
            continue;
        pKey->Resize(KEY_WIDTH, KEY_HEIGHT);
        m_pKeys[i] = pKey;
    }
    if (m_pKeys[KEY_BACK])
        DrawKeyCaption(m_pKeys[KEY_BACK], "←", KEY_FONT);
    if (m_pKeys[KEY_OK])
        DrawKeyCaption(m_pKeys[KEY_OK], "确定", OK_FONT);
}

void CNumKeyPadDlg::ShuffleKeys()
{
    if (std::find(std::begin(m_pKeys), std::end(m_pKeys), nullptr) != std::end(m_pKeys))
        return;
    // Fisher-Yates: every order equally likely, never the same twice for a second's shows.
    for (int i = 9; i > 0; --i) {
        std::uniform_int_distribution<int> pick(0, i);
        std::swap(m_nDigitMap[i], m_nDigitMap[pick(m_random)]);
    }
    for (int i = 0; i < 10; ++i) {
        const std::string digit = std::to_string(m_nDigitMap[i]);
        DrawKeyCaption(m_pKeys[i], digit.c_str(), KEY_FONT);
    }
}

int CNumKeyPadDlg::GetTypedCount() const { return static_cast<int>(strnlen(m_szEntry, sizeof m_szEntry)); }

bool CNumKeyPadDlg::IsEntryWiped() const
{
    return std::all_of(std::begin(m_szEntry), std::end(m_szEntry), [](char c) { return c == 0; });
}

void CNumKeyPadDlg::PressKey(int nKey)
{
    if (nKey < 0 || nKey >= 10 || !m_pEntryBox)
        return;
    const int nTyped = GetTypedCount();
    if (nTyped >= KEY_PAD_MAX_DIGITS)
        return;
    m_szEntry[nTyped] = static_cast<char>('0' + m_nDigitMap[nKey]);
    ShowMask();
}

void CNumKeyPadDlg::Backspace()
{
    const int nTyped = GetTypedCount();
    if (!m_pEntryBox || nTyped < 1)
        return;
    m_szEntry[nTyped - 1] = 0;
    ShowMask();
}

void CNumKeyPadDlg::ShowMask()
{
    m_pEntryBox->Clear();
    const int nTyped = GetTypedCount();
    if (nTyped > 0)
        m_pEntryBox->SetText(std::string(static_cast<size_t>(nTyped), '*').c_str());
}

void CNumKeyPadDlg::ClearEntry()
{
    SecureZeroMemory(m_szEntry, sizeof m_szEntry);
    m_nAnswer = 0;
    if (m_pEntryBox)
        m_pEntryBox->Clear();
}

void CNumKeyPadDlg::Submit()
{
    const int nTyped = GetTypedCount();
    if (nTyped < KEY_PAD_MIN_DIGITS || nTyped > KEY_PAD_MAX_DIGITS) {
        char szText[128];
        std::snprintf(szText, sizeof szText, "保护密码至少要有%d位,不能超过%d位。", KEY_PAD_MIN_DIGITS,
                      KEY_PAD_MAX_DIGITS);
        safebox::ShowBox(szText);
        return;
    }
    m_nAnswer = ComputeProtectionAnswer(m_szEntry, m_nMix);
    SecureZeroMemory(m_szEntry, sizeof m_szEntry);
    if (m_nMode == KEY_PAD_MODE_TAKE_DIALOG)
        safebox::Tell(*this, "TakeDepositDlg", EVENT_KEY_PAD_TAKE_ANSWER);
    else if (m_nMode == KEY_PAD_MODE_INPUT_BAR)
        safebox::Tell(*this, "InputBar", EVENT_KEY_PAD_BAR_ANSWER);
    // The answer was read while the waiter was told; it is kept no longer.
    Close();
}

void CNumKeyPadDlg::Close()
{
    ClearEntry();
    safebox::Close(this);
}
