// The side column's user list: its columns by room and the watchers it forgets.

#include "framework/panels/SystemLayer.h"

#include <span>

#include "framework/app/GameApp.h"
#include "framework/panels/UserListBar.h"
#include "framework/panels/UserListBlock.h"

namespace {

struct ColumnDef {
    int nKind;
    int nWidth;
    const char* lpszTitle;
};

// The amount columns hold the widest amount, "-2147483648", whole.
constexpr int AMOUNT_WIDTH = 72;
constexpr ColumnDef kSilverColumns[] = {{0, 138, "用户名"},  {2, AMOUNT_WIDTH, "银子"}, {1, AMOUNT_WIDTH, "积分"},
                                        {4, 80, "财富等级"}, {3, 80, "级别"},           {5, 80, "旁观对象"}};
constexpr ColumnDef kOtherColumns[] = {
    {0, 138, "用户名"}, {1, AMOUNT_WIDTH, "积分"}, {3, 80, "级别"}, {2, AMOUNT_WIDTH, "银子"}, {5, 80, "旁观对象"}};

} // namespace

void CSystemLayer::CreateUserListBar()
{
    auto* pBar = new CUserListBar;
    AddToScene(pBar);
    CGameApp* pApp = CGameApp::Current();
    const bool bSilver = pApp && pApp->IsSilverRoom();
    for (const ColumnDef& column : bSilver ? std::span<const ColumnDef>(kSilverColumns) : kOtherColumns)
        pBar->AddColumn(column.nKind, column.nWidth, column.lpszTitle, 0, 0, 0);
    pBar->Init();
}

void CSystemLayer::ForgetAllowedWatcher(const PlayerRecord* pRecord)
{
    CUserListBar* pBar = FindUserListBar();
    CUserListBlock* pBlock = pBar ? pBar->GetBlock() : nullptr;
    if (pBlock && pRecord)
        pBlock->RemoveAllowedWatcher(&pRecord->nUserID);
}
