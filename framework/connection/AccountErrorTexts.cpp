// The texts of the safe-box and account reply codes.

#include "framework/connection/GameConnection.h"
#include "framework/protocol/ReplyCodes.h"

namespace {

struct CodeText {
    DWORD dwCode;
    const char* pszText;
};

const CodeText kSafeBoxTexts[] = {
    {CODE_FEATURE_OFF, "该功能暂不支持。"},
    {CODE_MAINTENANCE, "非常抱歉，系统正在维护中，请稍候再操作。"},
    {CODE_SIGN_IN_AGAIN, "请求失败，请您重新登录大厅进行身份验证。"},
    {CODE_SIGN_IN_AGAIN_27, "请求失败，请您重新登录大厅进行身份验证。"},
    {CODE_PASSWORD_LENGTH, "密码位数不正确。"},
    {CODE_HALL_FIRST, "请先登录游戏大厅。"},
    {CODE_ROOM_CLOSED, "对不起，此房间已关闭，请到别的房间。"},
    {CODE_ROOM_CLOSED_FOR_NOW, "该房间暂时关闭，请换一个房间。"},
    {CODE_ROOM_NOT_OPEN, "房间未开放。"},
    {CODE_SERVER_BUSY, "服务器繁忙！"},
    {CODE_ACCOUNT_DISABLED, "帐户已被禁用，请与管理员联系。"},
};

const CodeText kAccountTexts[] = {
    {CODE_OBJECT_MISSING, "对象不存在。"},
    {CODE_OBJECT_EXISTS, "对象已存在。"},
    {CODE_BAD_REQUEST, "请求处理失败。"},
    {CODE_WRONG_ANSWER, "无效的参数。"},
    {CODE_WRONG_PASSWORD, "密码错误。"},
    {CODE_UNSUPPORTED, "不支持的请求。"},
    {CODE_FEATURE_OFF, "该功能暂不支持。"},
    {CODE_MAINTENANCE, "非常抱歉，系统正在维护中，请稍候再操作。"},
    {CODE_PASSWORD_WEAK, "密码太简单，容易被盗号，请换一个密码。"},
    {CODE_SIGN_IN_AGAIN, "与服务器连接已经断开。"},
    {CODE_SIGN_IN_AGAIN_27, "请求失败，请您重新登录大厅进行身份验证。"},
    {CODE_NO_PERMISSION, "没有许可！"},
    {CODE_PASSWORD_LENGTH, "密码位数不正确。"},
    {CODE_HALL_FIRST, "请先登录游戏大厅。"},
    {CODE_ROOM_CLOSED, "对不起，此房间已关闭，请到别的房间。"},
    {CODE_NAME_LENGTH, "用户名位数不正确。"},
    {CODE_ROOM_CLOSED_FOR_NOW, "该房间暂时关闭，请换一个房间。"},
    {CODE_ID_NUMBER_INVALID, "身份证号码无效，请准确输入您本人的身份证号码。"},
    {CODE_REAL_NAME_INVALID, "真实姓名无效，请准确输入您本人的真实姓名。"},
    {CODE_ROOM_NOT_OPEN, "房间未开放。"},
    {CODE_SERVER_BUSY, "服务器繁忙！"},
    {CODE_ACCOUNT_DISABLED, "帐户已被禁用，请与管理员联系。"},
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
