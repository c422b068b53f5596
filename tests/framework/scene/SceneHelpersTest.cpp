// The rectangle helpers and the character pictures, on the framework's scene in a real main
// window: the skin's picture first, then the hall's character folder, then character 0.

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/modules/paint/PaintModule.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/scene/SceneTestKit.h"

namespace {

using scenetest::SceneApp;

using scenetest::SkinnedScene;
using App = SceneApp<SkinnedScene>;

// A 4 x 4 red PNG.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                              0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
                              0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
                              0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x3c, 0x40, 0x1f, 0xe1, 0xe0,
                              0x81, 0x77, 0xb4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class SceneHelpersTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The flag is static and outlives a test, and the last test here switches it off. Setting
        // it for each test keeps the results independent of their order.
        SkinnedScene::s_bSkin = true;
    }
    std::filesystem::path Characters() const { return m_dir / "Character"; }
    // Writes the same 4 x 4 picture whatever size the file name promises. A width of 4 read back
    // later thus proves that the picture came from this file.
    void WritePicture(int nCharacter, const char* file) const
    {
        std::filesystem::create_directories(Characters() / std::to_string(nCharacter));
        // Binary mode is required: in text mode Windows would write each 0x0a byte of the PNG as
        // two bytes and spoil it. The temporary stream closes at the end of the statement, so the
        // file is complete when the scene reads it.
        std::ofstream(Characters() / std::to_string(nCharacter) / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    }
    // Runs the body on a scene whose character folder lies in the test's own directory. Pictures
    // have to be written before the lookup that needs them, not before this call.
    void WithScene(const std::function<void(App&, SkinnedScene*)>& body)
    {
        const std::string name = m_name;
        const std::string root = GbkPath(Characters()) + "\\";
        EXPECT_EQ(0, RunEngineUi([&] {
                      App app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      // The root ends in a backslash and is set before the main frame creates the
                      // scene.
                      app.strCharacterRoot = root;
                      ASSERT_TRUE(app.CreateMainFrame());
                      body(app, app.scene);
                      DestroyWindow(app.Hwnd());
                  }));
    }
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A name without a registered picture leaves the record null and gives 0, so a real width also
// proves the registration.
int PictureWidth(SkinnedScene* scene, const std::string& name)
{
    ImageRef ref{};
    scene->GetPaintModule()->GetImageRef(&ref, name.c_str(), 0);
    return ref.record ? ref.width : 0;
}

} // namespace

TEST_F(SceneHelpersTest, RectanglesAreTheChildrensOnceTheyExist)
{
    WithScene([](App&, SkinnedScene* scene) {
        // Without child windows both helpers return this rectangle of the scene.
        const RECT own{0, 0, 1024, 700};
        scene->SetRect(own);
        RECT rect{};
        EXPECT_TRUE(Same(own, *GetMainGameRect(&rect)));
        EXPECT_TRUE(Same(own, *GetSubSystemRect(&rect)));
        auto* main = new WindowObject;
        auto* side = new WindowObject;
        scene->SetMainGame(main);
        scene->SetSubSystem(side);
        // The rectangles are set after the children were handed to the scene, so the helpers have
        // to read them at the time of the call and cannot keep those from the attachment.
        main->SetRect(RECT{3, 25, 740, 697});
        side->SetRect(RECT{745, 25, 1021, 697});
        EXPECT_TRUE(Same(RECT{3, 25, 740, 697}, *GetMainGameRect(&rect)));
        EXPECT_TRUE(Same(RECT{745, 25, 1021, 697}, *GetSubSystemRect(&rect)));
    });
}

TEST_F(SceneHelpersTest, CharacterPicturesComeFromTheSkinTheFolderOrCharacterZero)
{
    WritePicture(7, "48x48.png");
    WritePicture(9, "135x270.png");
    WithScene([&](App&, SkinnedScene* scene) {
        // The skin's own picture: no file is looked for.
        EXPECT_EQ("Character0Type1", scene->LoadCharacterImage(0, 1));
        // The folder's file, registered under the name.
        EXPECT_EQ("Character7Type2", scene->LoadCharacterImage(7, 2));
        EXPECT_EQ(4, PictureWidth(scene, "Character7Type2"));
        // With the folder gone, the same answer on the next line can only come from the picture
        // registered before.
        std::filesystem::remove_all(Characters() / "7");
        EXPECT_EQ("Character7Type2", scene->LoadCharacterImage(7, 2)) << "once registered, the file is not needed";
        // Another kind of the same character has no file: character 0's picture of that kind.
        EXPECT_EQ("Character0Type1", scene->LoadCharacterImage(7, 1));
        // Kinds 3 and 4 read the same big file under two names.
        EXPECT_EQ("Character9Type3", scene->LoadCharacterImage(9, 3));
        EXPECT_EQ("Character9Type4", scene->LoadCharacterImage(9, 4));
        // Character 9 has just the file 135x270.png, so both names lead to it. The width shows
        // that the second name has a picture of its own registered too.
        EXPECT_EQ(4, PictureWidth(scene, "Character9Type4"));
        // The free function follows the same order without being given a scene. Character 12 has
        // no folder, which leaves character 0's picture.
        EXPECT_EQ("Character0Type2", GetCharacterImage(12, 2));
    });
}

TEST_F(SceneHelpersTest, WithoutAnyPictureTheNameIsEmpty)
{
    // Has to come before WithScene, which creates the scene. Without the skin, character 0 has no
    // picture either, so the last fallback finds nothing and the name stays empty.
    SkinnedScene::s_bSkin = false;
    WithScene([](App&, SkinnedScene* scene) {
        EXPECT_EQ("", scene->LoadCharacterImage(5, 1));
        EXPECT_EQ("", scene->LoadCharacterImage(0, 2));
    });
}
