// The application's start-up names the folders a link may open: the program's and the hall's.

#include <filesystem>

#include "platform/shell/Shell.h"
#include "tests/framework/app/AppFixture.h"

#include "engine/util/EngineFiles.h"

namespace {

class OpenableFoldersTest : public AppFixture {};

// ShellExecuteA reports success with a value above 32, so the handle it returns is compared as a
// plain number.
bool Opens(const std::string& gbkFolder)
{
    return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, "explorer", gbkFolder.c_str(), nullptr, 1)) > 32;
}

TEST_F(OpenableFoldersTest, StartUpAllowsTheProgramAndHallFoldersOnly)
{
    const std::filesystem::path hall = m_dir / "hall";
    const std::filesystem::path outside = m_dir / "outside";
    std::filesystem::create_directories(hall / "replays");
    std::filesystem::create_directories(outside);
    WriteFile(m_dir / "system" / "wzhd.ini", "[SYSTEM]\nExePath=" + GbkPath(hall / "lobby.exe") + "\n");
    ShellSetOpener("true");
    // The list starts empty, so the refusal just below shows that only the start-up opens the
    // program's folder.
    ShellSetOpenableFolders({});
    const std::string program = GetModuleFolder();
    EXPECT_FALSE(Opens(program));
    TestGameApp& app = MakeApp("");
    // The start fails for want of a hall command line, yet the folders are already set by then, so
    // the checks after it still hold.
    EXPECT_FALSE(app.InitInstance()) << "no hall command line";
    EXPECT_TRUE(Opens(program));
    EXPECT_TRUE(Opens(GbkPath(hall / "replays")));
    EXPECT_FALSE(Opens(GbkPath(outside)));
    // This is the parent of the allowed hall folder: allowing a folder does not open what lies
    // above it.
    EXPECT_FALSE(Opens(GbkPath(m_dir)));
    app.ExitInstance();
    ShellSetOpenableFolders({});
    ShellSetOpener(nullptr);
}

} // namespace
