#include "framework/app/PathTitle.h"

#include <cstring>

#include "platform/win/Gbk.h"

bool IsPlainPathComponent(const char* pszText)
{
    if (!pszText || !*pszText || std::strcmp(pszText, ".") == 0 || std::strcmp(pszText, "..") == 0)
        return false;
    for (const char* p = pszText; *p; ++p) {
        const auto c = static_cast<BYTE>(*p);
        if (IsDBCSLeadByte(c)) {
            const auto trail = static_cast<BYTE>(p[1]);
            if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
                return false;
            ++p;
        } else if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c >= 0x80) {
            return false;
        }
    }
    return true;
}
