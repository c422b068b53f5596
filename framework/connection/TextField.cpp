#include "framework/connection/TextField.h"

#include "platform/win/Gbk.h"

void CopyTextField(char* pszField, size_t nMaxText, const char* pszText)
{
    size_t i = 0;
    if (pszText) {
        while (pszText[i] && i < nMaxText) {
            if (IsDBCSLeadByte(static_cast<BYTE>(pszText[i]))) {
                if (!pszText[i + 1] || i + 2 > nMaxText)
                    break;
                pszField[i] = pszText[i];
                ++i;
            }
            pszField[i] = pszText[i];
            ++i;
        }
    }
    pszField[i] = '\0';
}
