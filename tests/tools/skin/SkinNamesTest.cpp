// Every name the client looks up resolves in the generated packs through the engine's own
// resource module, with the frame counts and sizes the client relies on.

#include "tests/support/engine/DefaultSkin.h"

#include "engine/modules/music/MidiFileReader.h"
#include "engine/modules/paint/DecodedImageRecord.h"
#include "engine/modules/resource/ResourceKey.h"
#include "platform/audio/Bass.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/image/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// One expected picture, where a zero switches a check off. {"牌角", 54, 0, 0} demands 54 frames of
// whatever size, while {"chat", 5, 187, 140} pins down everything.
struct ImageCase {
    const char* name;
    int frames; // 0: any number
    int width;  // 0: any size
    // Compared only when width is not zero; a height given beside a zero width is ignored.
    int height;
};

// GoogleTest builds a new fixture for each test, so every test loads the packs into its own
// resource module and shares nothing with the others.
class SkinNames : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so missing packs show up as one
    // clear message instead of hundreds of missing names.
    void SetUp() override { ASSERT_EQ(6, LoadDefaultSkin(m_resources)) << "the packs in " << DefaultSkinFolder(); }

    // Decodes one picture and checks whatever the case pins down. The ASSERT returns from this
    // helper alone, so a caller's loop goes on and a single run reports every missing name.
    void ExpectImage(const ImageCase& c)
    {
        ImageRecord record;
        ASSERT_TRUE(DecodeSkinImage(m_resources, c.name, &record)) << "missing image " << c.name;
        if (c.frames) {
            EXPECT_EQ(c.frames, record.frameCount) << c.name;
        }
        if (c.width) {
            EXPECT_EQ(c.width, record.width) << c.name;
            EXPECT_EQ(c.height, record.height) << c.name;
        }
        // The checks above are EXPECTs, which do not return, so a decoded record reaches this
        // release even when its frames or size are wrong.
        FreeImageRecord(&record);
    }

    // Tells only whether the entry exists under the title plus ".sound"; whether its data can be
    // played is left to the decoding test.
    bool HasSound(const std::string& title) const
    {
        return m_resources.Exists(MakeResourceKey((title + ".sound").c_str()));
    }

    ResourceModule m_resources;
};

// clang-format off
const ImageCase kCards[] = {
    {"牌正面50x68", 54, 50, 68}, {"牌正面71x96", 54, 71, 96}, {"牌正面82x110", 54, 82, 110}, {"牌正面98x132", 54, 98, 132},
    {"牌背面50x68", 1, 50, 68},  {"牌背面71x96", 1, 71, 96},  {"牌背面82x110", 1, 82, 110},  {"牌背面98x132", 1, 98, 132},
    {"珑岫68x50", 2, 50, 68},    {"珑岫110x82", 2, 82, 110},  {"珑岫132x98", 2, 98, 132},
    {"牌角", 54, 0, 0},
};

// Every button strip: normal, hover, pressed, disabled.
const char* const kButtons[] = {
    "btnFrameClose", "btnFrameFit", "btnFrameMax", "btnFrameMin", "btnSet2", "btnHelp2", "btnShop2",
    "btn_gameset_ok", "btn_gameset_cancel", "系统信息框_确定", "系统信息框_取消", "系统信息框_关闭", "查看成绩", "退出",
    "btn_signup", "btn_giveup", "btn_redcrossEx", "btn_Award", "btn_ExChange", "btn_buycharacter",
    "btnQuickChat", "btnSendChat", "btnFace", "lx清屏按钮", "lx截屏按钮", "lx投诉按钮", "lx保险箱按钮",
    "btnAdvertTab", "btnDepositTab", "btnScoreTab", "系统通知框_按钮", "保险箱按钮", "同意", "拒绝",
    "ScrollBar_VertUpBtn", "ScrollBar_VertDownBtn", "ScrollBar_HorzLeftBtn", "ScrollBar_HorzRightBtn",
    "Rep_btnPlay", "Rep_btnStop", "Rep_btnReset", "Rep_btnPreStep", "Rep_btnNextStep", "Rep_btnOpenFile",
    "btn_StartGame", "btnThrow", "btnPass", "btnRemaind", "Btn_让牌", "btn_SortBig", "btn_SortSmall", "btn_SortType",
    "托管", "取消托管", "btn_CheckResult", "btn_AskCardView", "让位", "Btn_找盟友", "Btn_明打", "Btn_暗打", "语音",
    "Btn_Rule", "结果框关闭按钮", "结果框确定", "结果框继续游戏", "X", "Btn_Arrow1", "Btn_Arrow2", "Sign_关闭",
};

// Strips whose frames the client picks by number.
const ImageCase kStrips[] = {
    {"ScrollBar_VertBtn", 3, 0, 0}, {"ScrollBar_HorzBtn", 3, 0, 0}, {"UserListBlock", 3, 0, 0},
    {"MatchListBlock", 5, 0, 0},    {"箭头右", 2, 0, 0},            {"箭头左", 2, 0, 0},
    {"bit_SystemBar", 3, 0, 0},     {"系统信息框模板", 2, 0, 0},    {"系统通知框模板", 2, 0, 0},
    {"Rep_Rrogressbar", 2, 0, 0},   {"PlayerBoardSmall", 4, 0, 0},  {"chat", 5, 187, 140},
    {"复选框", 2, 0, 0},            {"图标_胜败", 2, 0, 0},         {"word名次", 5, 0, 0},
    {"digit_red", 10, 0, 0},        {"digiti_Clock", 10, 0, 0},     {"digit_Pen", 12, 0, 0},
    {"digit_Pen2", 10, 0, 0},       {"digit_basescore", 10, 0, 0},  {"ScoreDigit", 10, 0, 0},
    {"digit_restcard", 10, 0, 0},   {"digit_waitmatchstart", 10, 0, 0}, {"digit_MatchRank", 10, 0, 0},
    {"digitUserRank", 10, 0, 0},    {"digitUserRest", 10, 0, 0},
    {"word_waitmatchstart", 18, 0, 0}, {"word_washturn", 6, 0, 0}, {"word_resttable", 11, 0, 0},
    {"等待玩家准备", 4, 0, 0},
    {"Character0Type1", 1, 32, 32}, {"Character0Type2", 1, 48, 48}, {"Character0Type3", 1, 135, 270},
};

// Pictures of one frame or more that the client only draws.
const char* const kPictures[] = {
    "Frame_Top", "FramePatternLeft", "FramePatternRight", "FramePatternMiddle", "GameIcon", "Frame_Left",
    "Frame_Right", "Frame_Bottom", "TablePatten", "TableHalo", "TableCornerLT", "TableCornerRT", "TableCornerLB",
    "TableCornerRB", "bit_systemboard", "bit_SureQuit", "animation_autoplaying", "animation_WaitArrangeTable",
    "animation_WaitCaclRank", "animation_WaitFinal", "animation_NoSignUp", "bit_Washout", "bit_MatchEnd",
    "bit_MatchLate", "bit_SystemCancel", "bit_SelfCancel", "bit_WaitSignUpCheck", "bit_SystemRejected",
    "bit_MatchStarted", "animation_MatchBegin", "animation_MatchEnd", "MatchResultDlg", "char_第", "char_名",
    "SystemMatchListBar", "bitDivision", "bit_playerdetail", "bit_Duan", "SystemOperateBar", "SystemChatBox1",
    "SystemChatBox2", "SystemInputBar", "InputBoxBkg", "快速设银图标", "保险箱图标", "lx系统通知", "lx蓝钻",
    "bitHistoryTitle", "jf_line", "SystemUserListBar", "SystemDivide", "滚动角", "bit_LookOn", "ScrollBar_VertBack",
    "ScrollBar_VertPattern", "ScrollBar_HorzBack", "ScrollBar_HorzPattern", "左右分隔条_bg", "系统通知框_头像背景",
    "保险箱广告", "保险箱框线", "Rep_bitBoard", "bit_BkgPattern", "过牌提示", "str_分", "倍", "str_基础分", "叫牌",
    "倍率", "比赛信息框", "icon_问号_F", "icon_农民_F", "icon_老炮_F", "slogan", "waitsolo", "贴2让位",
    "等待玩家3卖3", "等待地主叫盟友", "等待老财选择明打暗打", "等待玩家进贡", "结算框_优化1", "结算框_优化2",
    "icon_地主", "icon_老炮", "icon_农民", "icon_问号", "word_闷", "明打翻倍", "平局", "word_zhang", "ico_King",
    "ico_Soldier", "Ani_Alert", "animation_AutoPlay", "animation_Offline", "animation_Ready", "提示文字_不出",
    "提示文字_让牌", "不出", "头科", "二科", "三科", "二落", "大落", "bit_gamesetboard", "语音框_1", "语音框_2",
    "语音框_3", "PL_RuleBG", "Rule1", "Rule2", "Rule3", "Rule4", "Rule5", "Rule6", "lx网上充值",
    "pqf疑问", "pqf打牌", "pqf大哭", "pqf没钱", "pqf财神", "pqf胜利", "pqf抱歉", "pqf加油", "pqf向前翻页", "pqf向后翻页",
};

// "default" has to stay last: it is the MIDI tune, and the decoding test drops the final element
// before it feeds the titles to BASS. New effects go in front of it.
const char* const kSounds[] = {
    "SndTouchButton", "SndHitButton", "SndHi", "SndAhoo", "Snd_msg", "snd_msg", "snd_dang", "Snd_GameWin",
    "Snd_GameStart", "SndSelectBlock", "SndFa", "snd_ArrageTable", "snd_sort", "Snd_HitCard", "Snd_DealCard",
    "Snd_BeginThrow", "Snd_MoveCard", "Snd_Pass", "Snd_Rang", "Snd_RangWei", "Snd_CallBao", "Snd_LaoPao",
    "Snd_Throw", "Snd_Throw2", "Snd_ZouKe", "Snd_Alert", "Snd_clap", "Snd_lose", "default",
};

// Each phrase stands for two resources, one with the prefix "women_zc_" and one with "man_zc_", so
// the twelve phrases cover 24 sounds.
const char* const kVoicePhrases[] = {
    "艾，这牌打得好", "白急呼，俺寻思寻思", "保子恁，再不蹦出来俺就死连", "你牌怎么打这么差",
    "恁个狗腿儿，俺用棍子闷杀你", "头科是俺的，白和俺抢", "完了完了，打岔了", "俺打不了，恁打",
    "俺用棍子闷杀恁", "小心，可能有棍", "你要不了，就让俺来", "这牌不孬啊",
};

// The codes carry a leading '#' that the face index does not have. The names are compared byte for
// byte, so these literals must be compiled in the index's own double-byte encoding.
const char* const kEmoticonCodes[] = {
    "#嗯哈", "#白眼", "#坏笑", "#抽烟", "#呲牙", "#大哭", "#调皮", "#发怒", "#飞吻", "#流汗", "#惊吓", "#囧囧",
    "#耍酷", "#犯困", "#鼻血", "#拍砖", "#爱钱", "#好色", "#好衰", "#呕吐", "#微笑", "#委屈", "#疑问", "#头晕",
    "#再见", "#安静", "#鄙视", "#害羞", "#魂魄", "#加油", "#抠鼻", "#佩服", "#睡觉", "#捂耳", "#邪恶", "#不行",
    "#好的", "#爱心", "#安慰", "#抱歉", "#闭嘴", "#便便", "#财神", "#打牌", "#大兵", "#呆住", "#电话", "#凋谢",
    "#恭喜", "#鼓掌", "#胡牌", "#饥饿", "#惊愕", "#礼物", "#没钱", "#玫瑰", "#敲打", "#庆祝", "#弱小", "#生病",
    "#生气", "#胜利", "#时间", "#太阳", "#偷笑", "#投降", "#握手", "#无聊", "#无奈", "#羡慕", "#心碎", "#摇头",
    "#有钱", "#月亮", "#炸弹", "#咒骂", "#猪头",
};
// clang-format on

TEST_F(SkinNames, CardImagesHaveTheirFramesAndSizes)
{
    for (const ImageCase& c : kCards)
        ExpectImage(c);
}

TEST_F(SkinNames, EveryButtonIsAFourStateStrip)
{
    // Only the frame count is fixed; the zero size lets a button be redrawn larger or smaller
    // without touching this test.
    for (const char* name : kButtons)
        ExpectImage({name, 4, 0, 0});
}

TEST_F(SkinNames, StripsHaveOneFramePerStateOrGlyph)
{
    for (const ImageCase& c : kStrips)
        ExpectImage(c);
}

TEST_F(SkinNames, EveryOtherPictureResolves)
{
    // With all three numbers zero, the check is that the name is found and its data decodes.
    for (const char* name : kPictures)
        ExpectImage({name, 0, 0, 0});
}

TEST_F(SkinNames, EverySoundAndVoiceResolves)
{
    for (const char* name : kSounds)
        EXPECT_TRUE(HasSound(name)) << name;
    for (const char* phrase : kVoicePhrases) {
        EXPECT_TRUE(HasSound(std::string("women_zc_") + phrase)) << phrase;
        EXPECT_TRUE(HasSound(std::string("man_zc_") + phrase)) << phrase;
    }
    // Keys are case-sensitive: the two spellings are two resources.
    EXPECT_NE(MakeResourceKey("Snd_msg.sound"), MakeResourceKey("snd_msg.sound"));
}

TEST_F(SkinNames, EverySoundDecodesAndTheTuneIsAMidiFile)
{
    // The real decoders on SDL's dummy audio driver: the voices are OGG, the effects WAV.
    InstallAudioOutput(MakeSdlAudioOutput());
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    // Stops one short of the end to leave out "default", which MidiFileReader checks below. With
    // both voices of each phrase added, 28 effects and 24 voices make 52 titles.
    std::vector<std::string> titles(std::begin(kSounds), std::end(kSounds) - 1);
    for (const char* phrase : kVoicePhrases) {
        titles.push_back(std::string("women_zc_") + phrase);
        titles.push_back(std::string("man_zc_") + phrase);
    }
    for (const std::string& title : titles) {
        const ResourceEntry* entry = m_resources.GetEntry(MakeResourceKey((title + ".sound").c_str()));
        ASSERT_NE(nullptr, entry) << title;
        // TRUE makes BASS read from memory, so the pointer is the pack entry's own data and the
        // length its dwSize. The data must outlive the stream, which it does because the fixture
        // holds the module until the test ends.
        const HSTREAM stream = BASS_StreamCreateFile(TRUE, entry->GetData(), 0, entry->dwSize, 0);
        EXPECT_NE(0u, stream) << title << " does not decode";
        BASS_StreamFree(stream);
    }
    BASS_Free();
    const ResourceEntry* tune = m_resources.GetEntry(MakeResourceKey("default.sound"));
    ASSERT_NE(nullptr, tune);
    // The entry's title says nothing of the format, so the stored hash of the file extension is
    // what marks the tune as MIDI.
    EXPECT_EQ(ResourceKeyFirstHash(".mid"), tune->dwExtHash);
    MidiFileReader midi;
    ASSERT_TRUE(midi.Parse(tune->GetData(), tune->dwSize));
    EXPECT_EQ(1, midi.GetTrackCount());
}

// Reads the index as items of the form name=count separated by '|', and checks two pictures for
// each: "pqf" plus the name at 48 by 48 with that many frames, and "pqfs" plus the name at 32 by
// 32.
TEST_F(SkinNames, TheFaceIndexListsEveryEmoticonWithItsPictures)
{
    const BYTE* data = m_resources.GetData(MakeResourceKey("表情索引.text"));
    ASSERT_NE(nullptr, data);
    // The stream is built from a plain character pointer, so the index text has to end in a zero
    // byte.
    std::stringstream items(reinterpret_cast<const char*>(data));
    std::vector<std::string> names;
    for (std::string item; std::getline(items, item, '|');) {
        // A leading, trailing or doubled '|' yields an empty item, which is no error.
        if (item.empty())
            continue;
        const size_t equals = item.find('=');
        ASSERT_NE(std::string::npos, equals) << item;
        // For an item such as "微笑=5" the sign is at byte 4: the name is bytes 0 to 3, and the
        // count is parsed from byte 5 on.
        const std::string name = item.substr(0, equals);
        EXPECT_EQ(4u, name.size()) << "a face name is two double-byte characters: " << name;
        // The joined name is a temporary string that lives until the end of this statement, long
        // enough for the pointer in the case. A count that parses as 0 would lift the frame check.
        ExpectImage({("pqf" + name).c_str(), std::atoi(item.c_str() + equals + 1), 48, 48});
        ExpectImage({("pqfs" + name).c_str(), 0, 32, 32});
        names.push_back(name);
    }
    // Checked in one direction only: each code must be in the index, but the index may list
    // further faces. Adding 1 to the pointer skips the '#'.
    for (const char* code : kEmoticonCodes)
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), std::string(code + 1))) << code;
}

// Returns the whole file as bytes. A file that cannot be opened gives an empty string, so the
// callers notice it through a key not found or a failed decode.
std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends and zero bytes as they are, which the image files need.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DefaultSkinFiles, SkinIniNamesTheColoursAndAReadableWaitBitmap)
{
    const std::string ini = ReadFile(DefaultSkinFolder() + "skin.ini");
    // These are plain substring searches, so a space before '=' would fail the test, while the
    // order of the keys and the section they stand in are not checked.
    for (const char* key :
         {"[CommColors]", "TitleText=", "AdvHeader=", "AdvText=", "AdvBk=", "AdvGrid=", "PlayerViewHeader=",
          "PlayerViewText=", "WaitBarfg=", "WaitBarbg=", "[BitmapResource]", "CommDlgBK=CommDlgBK.bmp"})
        EXPECT_NE(std::string::npos, ini.find(key)) << key;
    // The first of these is the file that the CommDlgBK key above names; both are read straight
    // from the skin folder, not from a pack.
    for (const char* bitmap : {"CommDlgBK.bmp", "advertback.bmp"}) {
        const std::string bytes = ReadFile(DefaultSkinFolder() + bitmap);
        DecodedImage image;
        ASSERT_EQ(ImageDecodeResult::Ok, DecodeImageFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                               bytes.size(), CXIMAGE_FORMAT_BMP, &image))
            << bitmap;
        EXPECT_GT(image.width, 100u) << bitmap;
    }
}

TEST(DefaultSkinFiles, TheHallHoldsTheCharacterPictures)
{
    // The same three sizes are expected of Character0Type1 to Character0Type3 in the packs, so a
    // change of size has to be made in both tables.
    const struct {
        const char* file;
        uint32_t width, height;
    } kFiles[] = {{"32x32.png", 32, 32}, {"48x48.png", 48, 48}, {"135x270.png", 135, 270}};
    for (const auto& f : kFiles) {
        // These are loose files in a hall folder beside the binary directory, so the test depends
        // on that layout and loads no pack.
        const std::string bytes = ReadFile(std::string(QRW_BIN_DIR) + "/../hall/Share/Image/Character/0/" + f.file);
        DecodedImage image;
        ASSERT_EQ(ImageDecodeResult::Ok, DecodeImageFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                               bytes.size(), CXIMAGE_FORMAT_PNG, &image))
            << f.file;
        EXPECT_EQ(f.width, image.width) << f.file;
        EXPECT_EQ(f.height, image.height) << f.file;
    }
}

} // namespace
