#pragma once
// A navigation of the advert browser read as one of the platform's own commands:
// "lxfold:" and "lxfnew:" open a page (in the browser or outside the game), "lxfapp:"
// asks the client to do something.

#include <string>

#include "platform/win/Messages.h"

class CAdvertHtmlCtrl;

constexpr UINT WM_URL_COMMAND = WM_APP + 1465;

class CUrlCommand {
public:
    CUrlCommand(CAdvertHtmlCtrl* pOwner, LPCSTR lpszAddress);
    virtual ~CUrlCommand() = default;

    virtual BOOL IsOldScheme() const;
    virtual BOOL IsNewScheme() const;
    virtual BOOL IsBlank() const;
    virtual BOOL IsHttp() const;
    virtual BOOL IsAppScheme() const;
    // 1: cancel the navigation (the command acted, or was posted to the owner); 0: let it go on.
    virtual int Handle();
    // Runs a posted command; 1.
    virtual int Execute();
    // "http" and the address from its first ':' on.
    virtual std::string ToHttpUrl() const;

    const std::string& GetAddress() const { return m_strAddress; }

private:
    std::string m_strAddress;
    CAdvertHtmlCtrl* m_pOwner;
};
