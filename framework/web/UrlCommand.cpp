/*
 * Sorts an address by its scheme and acts on it in two stages. Handle answers whether the
 * navigation is cancelled: it posts a copy of a page command to the owner and turns the known
 * client commands into hall messages. Execute runs later on the posted copy, rebuilds the http
 * address, filters it and then opens it. The owner is a borrowed pointer, so it must outlive the
 * command.
 */
#include "framework/web/UrlCommand.h"

#include <cstdio>
#include <cstring>

#include "framework/protocol/HallRecords.h"
#include "framework/web/AdvertHtmlCtrl.h"
#include "platform/win/Gbk.h"

namespace {

const char APP_SCHEME[] = "lxfapp:";

BOOL StartsWithNoCase(const std::string& s, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return s.size() >= n && GbkEqualNoCase(std::string_view(s).substr(0, n), prefix);
}

BOOL IsAppCommand(const std::string& address, const char* word)
{
    char szCommand[64];
    std::snprintf(szCommand, sizeof szCommand, "%s//%s/", APP_SCHEME, word);
    return GbkEqualNoCase(address, szCommand);
}

} // namespace

CUrlCommand::CUrlCommand(CAdvertHtmlCtrl* pOwner, LPCSTR lpszAddress)
    : m_strAddress(lpszAddress != nullptr ? lpszAddress : ""), m_pOwner(pOwner)
{
}

BOOL CUrlCommand::IsOldScheme() const { return StartsWithNoCase(m_strAddress, "lxfold:"); }
BOOL CUrlCommand::IsNewScheme() const { return StartsWithNoCase(m_strAddress, "lxfnew:"); }
BOOL CUrlCommand::IsBlank() const { return GbkEqualNoCase(m_strAddress, "about:blank"); }
BOOL CUrlCommand::IsHttp() const { return StartsWithNoCase(m_strAddress, "http:"); }
BOOL CUrlCommand::IsAppScheme() const { return StartsWithNoCase(m_strAddress, APP_SCHEME); }

std::string CUrlCommand::ToHttpUrl() const
{
    std::string strUrl = "http";
    const size_t colon = m_strAddress.find(':');
    if (colon != std::string::npos)
        strUrl += m_strAddress.substr(colon);
    return strUrl;
}

int CUrlCommand::Handle()
{
    if (IsOldScheme() || IsNewScheme()) {
        // The message carries a copy; the caller frees this one.
        m_pOwner->PostUrlCommand(std::make_unique<CUrlCommand>(*this));
        return 1;
    }
    if (!IsAppScheme())
        return 0;
    // Only pages of the listed hosts may ask the client for anything.
    if (m_pOwner->IsCurrentPageTrusted() == 0)
        return 1;
    IUrlOpener* pOpener = m_pOwner->GetOpener();
    if (IsAppCommand(m_strAddress, "changeclothing")) {
        // Without an opener nothing is posted, but the navigation is still cancelled.
        if (pOpener != nullptr)
            pOpener->PostToHallFrame(HALL_MSG_CHANGE_CLOTHING, static_cast<WPARAM>(pOpener->GetUserID()), 0);
        return 1;
    }
    if (IsAppCommand(m_strAddress, "becomemember")) {
        if (pOpener != nullptr)
            pOpener->PostToHallFrame(HALL_MSG_BECOME_MEMBER, static_cast<WPARAM>(pOpener->GetUserID()), 0);
        return 1;
    }
    // "memberclose" is cancelled with no further action; an unknown word returns 0 and goes on as
    // an ordinary navigation.
    return IsAppCommand(m_strAddress, "memberclose") ? 1 : 0;
}

int CUrlCommand::Execute()
{
    IUrlOpener* pOpener = m_pOwner->GetOpener();
    if (pOpener == nullptr)
        return 1;
    // The filter, the signing and the opening all start from this one string, so the address
    // checked is the one used.
    const std::string h = ToHttpUrl();
    // The host filter comes before any sign is added or any page opened.
    if (m_pOwner->m_bFilter != 0 && m_pOwner->IsUrlAllowed(h.c_str()) == 0)
        return 1;
    const BOOL bSign = pOpener->IsOfflineTest() ? FALSE : TRUE;
    // The new scheme leaves through the opener, which gets the sign flag; the old one loads in the
    // owner's own view, so its address is signed here first.
    if (IsNewScheme())
        pOpener->OpenWebPage(h.c_str(), bSign);
    else if (IsOldScheme())
        m_pOwner->NavigateWithPost(pOpener->MakeSignedUrl(h.c_str(), bSign).c_str());
    return 1;
}
