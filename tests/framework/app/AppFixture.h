#pragma once
// A test application (five chairs) with its own settings: a game code name of its own (so
// its settings file in the program folder is its own), a private system folder (the hall
// settings file) and a private registry store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/app/GameApp.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Gbk.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"
#include "tests/support/TempFolder.h"

class TestGameApp : public CGameApp {
public:
    using CGameApp::CGameApp;
    int GetChairCount() override { return 5; }
    using CGameApp::SeatToPlayerRecord;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_name = std::string("fwtest_") + info->test_suite_name() + "_" + info->name();
        for (char& c : m_name)
            if (c == '/')
                c = '_';
        // A folder of this run's own: the same test may run in another build at the same time.
        m_temp = std::make_unique<qrwtest::TempFolder>(m_name);
        m_dir = m_temp->Path();
        std::filesystem::create_directories(m_dir / "system");
        setenv("VKBR_SYSTEM_DIR", (m_dir / "system").c_str(), 1);
        SetRegistryFile((m_dir / "registry.ini").string());
        SetCommandLineA("");
    }

    void TearDown() override
    {
        m_app.reset();
        std::filesystem::remove(GameIniFile());
        m_temp.reset();
        SetRegistryFile("");
        SetCommandLineA(nullptr);
    }

    // The game settings file of this test's code name, in the program folder.
    std::filesystem::path GameIniFile() const
    {
        std::string posix;
        MapPath((GetProgramFolder() + m_name + ".ini").c_str(), posix);
        return posix;
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A GBK path with '\' separators of a POSIX path (name GBK folders with u8 literals).
    static std::string GbkPath(const std::filesystem::path& posix)
    {
        std::string gbk;
        EXPECT_TRUE(Utf8ToGbk(posix.string(), gbk)) << posix;
        for (char& c : gbk)
            if (c == '/')
                c = '\\';
        return gbk;
    }

    // A hall program in the folder of that name (u8 for a GBK name), where the system folder's
    // wzhd.ini says the hall is; the hall folder (GBK, with its trailing '\').
    std::string InstallHall(const std::filesystem::path& folder)
    {
        m_hall = m_dir / folder;
        std::filesystem::create_directories(m_hall);
        const std::string exe = GbkPath(m_hall / "ZeveZiva.exe");
        WritePrivateProfileStringA("SYSTEM", "ExePath", exe.c_str(), GbkPath(m_dir / "system" / "wzhd.ini").c_str());
        return exe.substr(0, exe.size() - std::string("ZeveZiva.exe").size());
    }

    TestGameApp& MakeApp(LPCSTR lpszCommandLine = nullptr)
    {
        if (lpszCommandLine)
            SetCommandLineA(lpszCommandLine);
        m_app = std::make_unique<TestGameApp>(m_name.c_str(), 22378, 1, 2);
        return *m_app;
    }

    std::string m_name;
    std::unique_ptr<qrwtest::TempFolder> m_temp;
    std::filesystem::path m_dir;
    // Where InstallHall put the hall.
    std::filesystem::path m_hall;
    std::unique_ptr<TestGameApp> m_app;
};
