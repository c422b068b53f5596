// The card layer's application: the replay file on the command line and the replay file
// type in the registry store.

#include "cardtable/cardgame/CardGameApp.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ReplayApp : public CCardGameApp {
public:
    ReplayApp() : CCardGameApp("vkbrreplay", 22378, 1, 0) {}
    int GetChairCount() override { return 5; }
};

// The unnamed value of a key under HKEY_CLASSES_ROOT. A key that cannot be opened gives
// "<missing>", which keeps it apart from an empty value.
std::string DefaultValue(const std::string& key)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return "<missing>";
    // Zeroed so that the result is an empty string when the query writes nothing.
    char value[512] = {};
    DWORD nSize = sizeof value;
    DWORD dwType = 0;
    RegQueryValueExA(hKey, nullptr, nullptr, &dwType, reinterpret_cast<BYTE*>(value), &nSize);
    RegCloseKey(hKey);
    return value;
}

// Built by appending: GCC 12's -O3 warns on a literal + string here.
std::string Around(const std::string& text, const char* pszEdge)
{
    std::string out(pszEdge);
    out.append(text);
    out.append(pszEdge);
    return out;
}

} // namespace

TEST(CardGameApp, ReplayModeOnlyForAnExistingReplayFile)
{
    qrwtest::TempFolder folder("replayline");
    qrwtest::TempFolder::Write(folder.File("game.lxrep"), "LXREP");
    qrwtest::TempFolder::Write(folder.File("game.txt"), "text");
    qrwtest::TempFolder::Write(folder.File("GAME.LXREP"), "LXREP");
    ASSERT_TRUE(std::filesystem::create_directory(folder.File("dir.lxrep")));
    struct Case {
        std::string line;
        bool bReplay;
    };
    // The paths vary one thing at a time: quotes, blanks outside the quotes, the ending, a file
    // that is not there, a directory with the right ending. GAME.LXREP does exist, so its refusal
    // shows that the ending is matched by case.
    const Case cases[] = {
        {"\"4455|127.0.0.1|307|1234|0|70011|12|3|0|0|五人百分|30000\"", false},
        {folder.File("game.lxrep"), true},
        {Around(folder.File("game.lxrep"), "\""), true},
        {Around(Around(folder.File("game.lxrep"), "\""), "  "), true},
        {folder.File("game.txt"), false},
        {folder.File("missing.lxrep"), false},
        {folder.File("dir.lxrep"), false},
        {folder.File("GAME.LXREP"), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set before the app parses, because ParseReplayCommandLine takes no argument and works
        // from the process's command line.
        SetCommandLineA(c.line.c_str());
        ReplayApp app;
        app.ParseReplayCommandLine();
        EXPECT_EQ(app.IsReplayMode() != FALSE, c.bReplay);
        EXPECT_EQ(app.IsOfflineTest() != FALSE, c.bReplay);
    }
    // The command line outlives each app, so the last case must not stay set for later tests.
    SetCommandLineA(nullptr);
}

TEST(CardGameApp, ReplayTypeIsRegisteredWithAQuotedCommand)
{
    qrwtest::TempFolder folder("replayreg");
    // Points the registry store at a file in the temporary folder before anything is registered,
    // so the test reads back its own entries.
    SetRegistryFile(folder.File("registry.ini"));
    CCardGameApp::RegisterReplayType();
    EXPECT_EQ(DefaultValue(".lxrep"), "LxReplay");
    EXPECT_EQ(DefaultValue("LxReplay"), "岚汐坊存盘文件");
    const std::string icon = DefaultValue("LxReplay\\DefaultIcon");
    // The expected tail is 32 characters long; the folder before it is left open. A shorter value,
    // such as "<missing>", makes substr throw and fails the test.
    EXPECT_EQ(icon.substr(icon.size() - 32), "share\\Image\\common\\replayico.ico");
    const std::string command = DefaultValue("LxReplay\\Shell\\Open\\Command");
    ASSERT_FALSE(command.empty());
    EXPECT_EQ(command.front(), '"');
    // The program and %1 each have their own quotes, so a path with blanks stays one argument. The
    // tail compared is 18 characters.
    EXPECT_EQ(command.substr(command.size() - 18), "Replayer.exe\" \"%1\"");
    SetRegistryFile("");
}

TEST(CardGameApp, ReplayTypeStartedOnItsThreadIsWholeWhenTheAppGoes)
{
    qrwtest::TempFolder folder("replayregthread");
    SetRegistryFile(folder.File("registry.ini"));
    {
        // The inner block destroys the app before the registry is read, so the checks hold only if
        // the registration has finished by then.
        ReplayApp app;
        app.StartReplayTypeRegistration();
    }
    EXPECT_EQ(DefaultValue(".lxrep"), "LxReplay");
    EXPECT_EQ(DefaultValue("LxReplay"), "岚汐坊存盘文件");
    const std::string command = DefaultValue("LxReplay\\Shell\\Open\\Command");
    ASSERT_FALSE(command.empty());
    EXPECT_EQ(command.substr(command.size() - 18), "Replayer.exe\" \"%1\"");
    SetRegistryFile("");
}
