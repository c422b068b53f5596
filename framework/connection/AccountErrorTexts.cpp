// The texts of the safe-box and account reply codes.

#include "framework/connection/GameConnection.h"

namespace {

struct CodeText {
    DWORD dwCode;
    const char* pszText;
};

const CodeText kSafeBoxTexts[] = {
    {60017, "该功能暂不支持。"},
    {60019, "非常抱歉，系统正在维护中，请稍候再操作。"},
    {60023, "请求失败，请您重新登录大厅进行身份验证。"},
    {60027, "请求失败，请您重新登录大厅进行身份验证。"},
    {60038, "密码位数不正确。"},
    {60039, "请先登录游戏大厅。"},
    {60040, "对不起，此房间已关闭，请到别的房间。"},
    {60050, "该房间暂时关闭，请换一个房间。"},
    {60078, "房间未开放。"},
    {60087, "服务器繁忙！"},
    {60101, "帐户已被禁用，请与管理员联系。"},
};

const CodeText kAccountTexts[] = {
    {1000, "对象不存在。"},
    {1001, "对象已存在。"},
    {1010, "请求处理失败。"},
    {1011, "无效的参数。"},
    {1020, "密码错误。"},
    {10000, "不支持的请求。"},
    {60017, "该功能暂不支持。"},
    {60019, "非常抱歉，系统正在维护中，请稍候再操作。"},
    {60021, "密码太简单，容易被盗号，请换一个密码。"},
    {60023, "与服务器连接已经断开。"},
    {60027, "请求失败，请您重新登录大厅进行身份验证。"},
    {60035, "没有许可！"},
    {60038, "密码位数不正确。"},
    {60039, "请先登录游戏大厅。"},
    {60040, "对不起，此房间已关闭，请到别的房间。"},
    {60043, "用户名位数不正确。"},
    {60050, "该房间暂时关闭，请换一个房间。"},
    {60060, "身份证号码无效，请准确输入您本人的身份证号码。"},
    {60061, "真实姓名无效，请准确输入您本人的真实姓名。"},
    {60078, "房间未开放。"},
    {60087, "服务器繁忙！"},
    {60101, "帐户已被禁用，请与管理员联系。"},
};

template <size_t N> const char* FindText(const CodeText (&table)[N], DWORD dwCode)
{
    for (const CodeText& entry : table) {
        if (entry.dwCode == dwCode)
            return entry.pszText;
    }
    return nullptr;
}

} // namespace

void CGameConnection::GetSafeBoxErrorText(std::string& strError, DWORD dwReplyCode)
{
    const char* pszText = FindText(kSafeBoxTexts, dwReplyCode);
    strError = pszText ? pszText : "操作失败！";
}

void CGameConnection::GetAccountErrorText(std::string& strError, DWORD dwReplyCode)
{
    if (const char* pszText = FindText(kAccountTexts, dwReplyCode))
        strError = pszText;
}
