#include "framework/app/NotifySink.h"

#include "platform/win/MessageBox.h"

void CNotifySink::ShowServerMessage(HWND hOwner, WPARAM wParam)
{
    char* pszText = reinterpret_cast<char*>(wParam);
    if (!pszText)
        return;
    MessageBoxA(hOwner, pszText, "", MB_OK);
    delete[] pszText;
}
