// Every 4-frame button strip (normal, hover, pressed, disabled) with its caption or icon.

#include "tools/skingen/Buttons.h"

#include "tools/skingen/Widgets.h"

namespace {

struct ButtonSpec {
    Pack pack;
    const char8_t* name;
    int width;
    int height;
    const char8_t* caption;
    Tone tone;
    Icon icon;
    int slot = 0; // the pixels at the right end that the client draws on, left bare
};

// clang-format off
const ButtonSpec kButtons[] = {
    // Frame window title bar.
    {Pack::Frame, u8"btnFrameClose", 26, 20, u8"", Tone::Red, Icon::Close},
    {Pack::Frame, u8"btnFrameMax", 26, 20, u8"", Tone::Green, Icon::Maximise},
    {Pack::Frame, u8"btnFrameFit", 26, 20, u8"", Tone::Green, Icon::Restore},
    {Pack::Frame, u8"btnFrameMin", 26, 20, u8"", Tone::Green, Icon::Minimise},
    {Pack::Frame, u8"btnSet2", 56, 22, u8"设置", Tone::Green, Icon::Settings},
    {Pack::Frame, u8"btnHelp2", 56, 22, u8"帮助", Tone::Green, Icon::Help},
    {Pack::Frame, u8"btnShop2", 56, 22, u8"商城", Tone::Gold, Icon::Shop},
    // The boards' (the settings board, the notice board, the quit board): gold and dark green.
    {Pack::Frame, u8"btn_gameset_ok", 72, 26, u8"确定", Tone::Gold, Icon::None},
    {Pack::Frame, u8"btn_gameset_cancel", 72, 26, u8"取消", Tone::Board, Icon::None},
    // The dialogs': green to answer yes, sage for no.
    {Pack::Frame, u8"系统信息框_确定", 72, 26, u8"确定", Tone::Green, Icon::None},
    {Pack::Frame, u8"系统信息框_取消", 72, 26, u8"取消", Tone::Sage, Icon::None},
    {Pack::Frame, u8"系统信息框_关闭", 22, 20, u8"", Tone::Red, Icon::Close},
    // The match's closing box takes these in place of its own two: as wide as those, so that
    // its count-down number keeps clear of the second one.
    {Pack::Frame, u8"查看成绩", 72, 26, u8"查看成绩", Tone::Green, Icon::None},
    {Pack::Frame, u8"退出", 72, 26, u8"退出", Tone::Sage, Icon::None},
    // Generic buttons whose caption the client draws on.
    {Pack::Frame, u8"系统通知框_按钮", 72, 26, u8"", Tone::Light, Icon::None},
    {Pack::Frame, u8"保险箱按钮", 80, 26, u8"", Tone::Light, Icon::None},
    {Pack::Frame, u8"同意", 72, 26, u8"同意", Tone::Green, Icon::None},
    {Pack::Frame, u8"拒绝", 72, 26, u8"拒绝", Tone::Sage, Icon::None},
    // Match.
    {Pack::Frame, u8"btn_signup", 100, 34, u8"报名", Tone::Gold, Icon::None},
    {Pack::Frame, u8"btn_giveup", 100, 34, u8"退赛", Tone::Red, Icon::None},
    {Pack::Frame, u8"btn_redcrossEx", 22, 22, u8"", Tone::Red, Icon::Close},
    {Pack::Frame, u8"btn_Award", 80, 28, u8"领奖", Tone::Gold, Icon::None},
    {Pack::Frame, u8"btn_ExChange", 80, 28, u8"兑换", Tone::Board, Icon::None},
    {Pack::Frame, u8"btn_buycharacter", 90, 26, u8"购买形象", Tone::Gold, Icon::None},
    // Side column; the system bar's buttons are small icons in one row of the input bar.
    {Pack::Chat, u8"btnQuickChat", 22, 24, u8"", Tone::Green, Icon::Down},
    {Pack::Chat, u8"btnSendChat", 50, 24, u8"发送", Tone::Green, Icon::None},
    {Pack::Chat, u8"btnFace", 24, 22, u8"", Tone::Gold, Icon::Face},
    {Pack::Chat, u8"lx清屏按钮", 24, 22, u8"", Tone::Green, Icon::Clear},
    {Pack::Chat, u8"lx截屏按钮", 24, 22, u8"", Tone::Green, Icon::Camera},
    {Pack::Chat, u8"lx投诉按钮", 24, 22, u8"", Tone::Green, Icon::Complain},
    {Pack::Chat, u8"lx保险箱按钮", 24, 22, u8"", Tone::Gold, Icon::Safe},
    {Pack::Chat, u8"btnAdvertTab", 70, 26, u8"广告", Tone::Green, Icon::None},
    // The silver room's score tab: its history counts silver ("总银子").
    {Pack::Chat, u8"btnDepositTab", 70, 26, u8"银子", Tone::Green, Icon::None},
    {Pack::Chat, u8"btnScoreTab", 70, 26, u8"积分", Tone::Green, Icon::None},
    {Pack::SmallFaces, u8"pqf向前翻页", 32, 32, u8"", Tone::Blue, Icon::Left},
    {Pack::SmallFaces, u8"pqf向后翻页", 32, 32, u8"", Tone::Blue, Icon::Right},
    // Scroll-bar arrows.
    {Pack::Frame, u8"ScrollBar_VertUpBtn", 16, 16, u8"", Tone::Green, Icon::Up},
    {Pack::Frame, u8"ScrollBar_VertDownBtn", 16, 16, u8"", Tone::Green, Icon::Down},
    {Pack::Frame, u8"ScrollBar_HorzLeftBtn", 16, 16, u8"", Tone::Green, Icon::Left},
    {Pack::Frame, u8"ScrollBar_HorzRightBtn", 16, 16, u8"", Tone::Green, Icon::Right},
    // Replay panel.
    // Icons only: the board places each 15 px right of the one before (its tip names it).
    {Pack::Frame, u8"Rep_btnPlay", 26, 26, u8"", Tone::Green, Icon::Play},
    {Pack::Frame, u8"Rep_btnStop", 26, 26, u8"", Tone::Red, Icon::Stop},
    {Pack::Frame, u8"Rep_btnReset", 26, 26, u8"", Tone::Green, Icon::Reset},
    {Pack::Frame, u8"Rep_btnPreStep", 26, 26, u8"", Tone::Blue, Icon::Previous},
    {Pack::Frame, u8"Rep_btnNextStep", 26, 26, u8"", Tone::Blue, Icon::Next},
    {Pack::Frame, u8"Rep_btnOpenFile", 26, 26, u8"", Tone::Gold, Icon::Open},
    // Card table.
    {Pack::Common, u8"btn_StartGame", 110, 40, u8"开始", Tone::Gold, Icon::None},
    {Pack::Common, u8"btnThrow", 80, 34, u8"出牌", Tone::Gold, Icon::None},
    {Pack::Common, u8"btnPass", 80, 34, u8"不出", Tone::Blue, Icon::None},
    {Pack::Common, u8"btnRemaind", 80, 34, u8"提示", Tone::Green, Icon::None},
    {Pack::Common, u8"Btn_让牌", 80, 34, u8"让牌", Tone::Blue, Icon::None},
    // The corner buttons sit 28 px apart at the table's lower right edge: one glyph each.
    {Pack::Common, u8"btn_SortBig", 26, 26, u8"大", Tone::Wood, Icon::None},
    {Pack::Common, u8"btn_SortSmall", 26, 26, u8"小", Tone::Wood, Icon::None},
    {Pack::Common, u8"btn_SortType", 26, 26, u8"张", Tone::Wood, Icon::None},
    {Pack::Common, u8"托管", 26, 26, u8"托", Tone::Green, Icon::None},
    {Pack::Common, u8"取消托管", 26, 26, u8"消", Tone::Red, Icon::None},
    {Pack::Common, u8"btn_CheckResult", 80, 26, u8"查看结果", Tone::Green, Icon::None},
    {Pack::Common, u8"btn_AskCardView", 64, 26, u8"看牌", Tone::Blue, Icon::None},
    {Pack::Common, u8"让位", 80, 34, u8"让位", Tone::Blue, Icon::None},
    {Pack::Common, u8"Btn_找盟友", 90, 34, u8"找盟友", Tone::Gold, Icon::None},
    {Pack::Common, u8"Btn_明打", 80, 34, u8"明打", Tone::Gold, Icon::None},
    {Pack::Common, u8"Btn_暗打", 80, 34, u8"暗打", Tone::Blue, Icon::None},
    {Pack::Common, u8"语音", 64, 26, u8"语音", Tone::Green, Icon::Voice},
    {Pack::Common, u8"Btn_Rule", 64, 26, u8"规则", Tone::Wood, Icon::None},
    {Pack::Common, u8"结果框关闭按钮", 24, 24, u8"", Tone::Red, Icon::Close},
    {Pack::Common, u8"结果框确定", 90, 32, u8"确定", Tone::Board, Icon::None},
    // The result box's countdown stands on the button's right end, 33 to 67 px right of its middle.
    {Pack::Common, u8"结果框继续游戏", 160, 32, u8"继续游戏", Tone::Gold, Icon::None, 54},
    {Pack::Common, u8"X", 20, 20, u8"", Tone::Red, Icon::Close},
    {Pack::Rule, u8"Btn_Arrow1", 30, 30, u8"", Tone::Board, Icon::Left},
    {Pack::Rule, u8"Btn_Arrow2", 30, 30, u8"", Tone::Board, Icon::Right},
    {Pack::Rule, u8"Sign_关闭", 24, 24, u8"", Tone::Red, Icon::Close},
};
// clang-format on

} // namespace

void DrawButtons(SkinOutput& out)
{
    for (const ButtonSpec& b : kButtons) {
        Picture strip(b.width, b.height, 4, [&b](cairo_t* cr, int state) {
            ButtonFace(cr, b.width, b.height, state, b.tone, Str(b.caption), b.icon, b.slot);
        });
        out.Image(b.pack, b.name, strip);
    }
}
