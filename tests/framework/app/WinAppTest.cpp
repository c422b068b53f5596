#include "tests/framework/app/AppFixture.h"

#include "platform/afx/WinApp.h"
#include "platform/win/Profile.h"

namespace {

class ProfileApp : public CWinApp {
public:
    using CWinApp::CWinApp;
};

} // namespace

TEST_F(AppFixture, WinAppIsTheCurrentApplication)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        ProfileApp app(nullptr);
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(app.GetAppName(), "framework_tests");
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
        EXPECT_TRUE(app.InitInstance());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

// The upper layers reach the application through CGameApp::Current: the running CGameApp,
// and null both outside one and while a plain CWinApp runs.
TEST_F(AppFixture, CurrentIsTheRunningGameApplicationOnly)
{
    EXPECT_EQ(CGameApp::Current(), nullptr);
    {
        ProfileApp plain(nullptr);
        EXPECT_EQ(CGameApp::Current(), nullptr);
    }
    EXPECT_EQ(CGameApp::Current(), &MakeApp());
    m_app.reset();
    EXPECT_EQ(CGameApp::Current(), nullptr);
}

// Before SetRegistryKey the profile is "<name>.ini" in the program folder; after it, the
// registry store under Software\<key>\<name>, apart from the file.
TEST_F(AppFixture, ProfileGoesToTheIniFileThenToTheRegistry)
{
    ProfileApp app(m_name.c_str());
    EXPECT_EQ(app.GetProfileName(), m_name + ".ini");
    EXPECT_TRUE(app.WriteProfileInt("GAMESET", "Music", 3));
    EXPECT_TRUE(app.WriteProfileString("GAMESET", "Skin", "蓝色"));
    EXPECT_EQ(app.GetProfileInt("GAMESET", "Music", 9), 3u);
    EXPECT_EQ(app.GetProfileString("GAMESET", "Skin"), "蓝色");
    char value[16] = {};
    GetPrivateProfileStringA("GAMESET", "Music", "", value, sizeof value, GameIniFile().c_str());
    EXPECT_STREQ(value, "3");

    app.SetRegistryKey("升级");
    EXPECT_EQ(app.GetRegistryKey(), "升级");
    EXPECT_EQ(app.GetProfileName(), m_name);
    EXPECT_EQ(app.GetProfileInt("GAMESET", "Music", 9), 9u);
    EXPECT_EQ(app.GetProfileString("GAMESET", "Skin", "无"), "无");
    EXPECT_TRUE(app.WriteProfileInt("GAMESET", "Music", -2));
    EXPECT_TRUE(app.WriteProfileString("GAMESET", "Skin", "红色"));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("GAMESET", "Music", 9)), -2);
    EXPECT_EQ(app.GetProfileString("GAMESET", "Skin"), "红色");
    EXPECT_EQ(app.GetProfileInt("GAMESET", "Skin", 5), 5u); // a text is no number

    HKEY hKey = nullptr;
    const std::string key = "Software\\升级\\" + m_name + "\\GAMESET";
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
    EXPECT_STREQ((GetPrivateProfileStringA("GAMESET", "Music", "", value, sizeof value, GameIniFile().c_str()), value),
                 "3");
}
