#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/modules/resource/PackWriter.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/InputModule.h"
#include "engine/objects/PictureObject.h"
#include "engine/util/EngineFiles.h"
#include "engine/util/EngineLog.h"
#include "tests/engine/objects/ObjectTestScene.h"
#include "tests/engine/paint/PaintTestImages.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class UIObjectTest : public ObjectTestScene {
protected:
    void SetUp() override
    {
        ObjectTestScene::SetUp();
        ImageRecord cards = TrueColorImage(10, 10, std::vector<uint32_t>(300, 0xFF804020), 3, 0);
        cards.serial = 1;
        paint->AddImageCopy(WholeImageRef(&cards), "cards");
        FreeImageRecord(&cards);
    }

    std::string RunLog() const
    {
        std::ifstream in(std::filesystem::path(folder.Path()) / "GameRun.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(UIObjectTest, ImageReferencesLogMissingImagesAndBadFrames)
{
    struct Case {
        std::string name;
        int32_t frame;
        bool found;
        const char* logged; // null: no line
    };
    const Case cases[] = {
        {"cards", 2, true, nullptr},
        {"cards", 3, true, "res \"cards\" invalid frame(3)!"},
        {"cards", -1, true, "res \"cards\" invalid frame(-1)!"},
        {"nothing", 0, false, "res \"nothing\" does not exists!"},
    };
    for (const Case& c : cases) {
        const ImageRef ref = root->GetImageRef(c.name.c_str(), c.frame);
        EXPECT_EQ(ref.record != nullptr, c.found) << c.name;
        if (c.logged) {
            EXPECT_NE(RunLog().find(c.logged), std::string::npos) << c.logged;
        }
    }
    EXPECT_EQ(RunLog().find("frame(2)"), std::string::npos);

    // A name from outside reaches the log cut, never half of a two-byte character.
    const std::string longName = std::string(127, 'x') + "\xD6\xD0" + std::string(500, 'y');
    root->GetImageRef(longName.c_str(), 0);
    const std::string logged = "res \"" + std::string(127, 'x') + "\" does not exists!";
    EXPECT_NE(RunLog().find(logged), std::string::npos);
    EXPECT_EQ(RunLog().find("yyy"), std::string::npos);
}

// A skin pack cut short while the client runs: its pictures cannot be read any more, and each
// redraw asks for them again. Each missing picture, and each bad frame, is told once.
TEST_F(UIObjectTest, APictureMissingAtEveryRedrawIsLoggedOnce)
{
    ImageRecord face = TrueColorImage(4, 4, std::vector<uint32_t>(16, 0xFF102030), 1, 0);
    const uint8_t header[32] = {};
    const std::vector<uint8_t> pps = PpsEncode(face, header, 6);
    FreeImageRecord(&face);
    PackWriter writer;
    ASSERT_TRUE(writer.Add("face1.pps", pps.data(), pps.size()));
    ASSERT_TRUE(writer.Add("face2.pps", pps.data(), pps.size()));
    const std::string pack = (std::filesystem::path(folder.Path()) / "skin.pqr").string();
    ASSERT_TRUE(writer.WriteFile(pack.c_str()));
    root->LoadResourcePack(pack.c_str());
    ASSERT_NE(root->GetImageRef("face1", 0).record, nullptr);
    // Cut short: only its header and index are left, so face2 can no longer be read.
    std::filesystem::resize_file(pack, std::filesystem::file_size(pack) - 2 * pps.size());

    const auto count = [](const std::string& text, const std::string& line) {
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    };
    for (int redraw = 0; redraw < 50; ++redraw) {
        EXPECT_EQ(root->GetImageRef("face2", 0).record, nullptr);
        root->GetImageRef("cards", 7);
        root->GetImageRef("nothing", 0);
    }
    const std::string log = RunLog();
    EXPECT_EQ(count(log, "res \"face2\" does not exists!"), 1u) << log;
    EXPECT_EQ(count(log, "res \"cards\" invalid frame(7)!"), 1u) << log;
    EXPECT_EQ(count(log, "res \"nothing\" does not exists!"), 1u) << log;
    // Another frame is another line.
    root->GetImageRef("cards", 8);
    EXPECT_EQ(count(RunLog(), "res \"cards\" invalid frame(8)!"), 1u);

    // Names from outside cannot grow the set without bound: past the cap one line says so.
    for (int i = 0; i < 1100; ++i)
        root->GetImageRef(("gone" + std::to_string(i)).c_str(), 0);
    const std::string flooded = RunLog();
    EXPECT_EQ(count(flooded, "further lines told once each are not logged"), 1u);
    EXPECT_EQ(count(flooded, "does not exists!"), 1024u - 2u); // the two bad frames' lines count too

    // The next engine start begins a new run log, which tells them again.
    StartRunLog();
    root->GetImageRef("face2", 0);
    EXPECT_EQ(count(RunLog(), "res \"face2\" does not exists!"), 1u);
}

TEST_F(UIObjectTest, SaveAsPpsWritesTheImage)
{
    const std::string path = (std::filesystem::path(folder.Path()) / "cards.pps").string();
    EXPECT_FALSE(root->SaveAsPps("nothing", path.c_str()));
    ASSERT_TRUE(root->SaveAsPps("cards", path.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ImageRecord decoded{};
    ASSERT_GT(PpsDecode(bytes.data(), bytes.size(), &decoded), 0u);
    EXPECT_EQ(decoded.frameCount, 3);
    EXPECT_EQ(decoded.width, 10);
    FreeImageRecord(&decoded);
}

TEST_F(UIObjectTest, ResourcesAndPropertiesGoThroughTheCore)
{
    const std::string path = (std::filesystem::path(folder.Path()) / "note.txt").string();
    std::ofstream(path) << "hello";
    EXPECT_NE(root->AddResourceFile(path.c_str(), nullptr), 0u);
    const BYTE* data = root->GetResourceData("note.text");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, "hello", 5), 0);
    EXPECT_EQ(root->GetResourceData("none.text"), nullptr);

    root->SetIntProperty(50010, 7);
    EXPECT_EQ(root->GetIntProperty(50010), 7);
    EXPECT_EQ(root->GetIntProperty(50011), -1);
    UIObject loose; // never registered: no core
    EXPECT_EQ(loose.GetIntProperty(50010), -2);
    EXPECT_EQ(loose.GetStringProperty(22), nullptr);
    EXPECT_EQ(loose.CreateObject(), nullptr);
    EXPECT_EQ(loose.Wait(10, nullptr), 0u);
    EXPECT_EQ(root->GetScreenWidth(), kWidth);
    RECT view;
    root->GetViewRect(&view);
    EXPECT_EQ(view.right - view.left, kWidth);
    EXPECT_EQ(root->GetMinActionPeriod(), 30u);
}

TEST_F(UIObjectTest, ShadowIsABlurredCopyOfThePicturesAlpha)
{
    ImageRecord square = TrueColorImage(10, 10, std::vector<uint32_t>(100, 0xFF00FF00));
    square.serial = 1;
    PictureObject* picture = root->CreatePicture(WholeImageRef(&square));
    picture->MoveTo(50, 40);
    picture->Show();
    CanvasObject* shadow = root->CreateShadow(picture);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetCanvasWidth(), 12);
    EXPECT_EQ(shadow->GetCanvasHeight(), 12);
    EXPECT_EQ(shadow->GetX(), 45.0 + 5 + 2);
    EXPECT_EQ(shadow->GetY(), 35.0 + 5 + 2);
    EXPECT_DOUBLE_EQ(shadow->GetDepth(), picture->GetDepth() - 1e-7);
    EXPECT_EQ(shadow->IsShown(), 1u);
    EXPECT_EQ(picture->GetChildLinkFlags(shadow->GetId()), LINK_PART);
    struct Case {
        int x, y;
        int alpha;
    };
    const Case cases[] = {
        {0, 0, 63},   {11, 11, 63}, {1, 1, 113},  {10, 10, 113}, {1, 5, 170},
        {5, 10, 170}, {0, 5, 127},  {5, 11, 127}, {2, 2, 255},   {9, 6, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shadow->GetPixelAlpha(c.x, c.y), c.alpha) << c.x << ", " << c.y;
    const DWORD shadowId = shadow->GetId();
    root->DeleteObject(picture, FALSE); // the shadow dies with it
    EXPECT_EQ(root->FindObject(shadowId), nullptr);
    FreeImageRecord(&square);
}

TEST_F(UIObjectTest, InputServicesReachTheInputModule)
{
    GameObject* field = root->CreateObject();
    field->SetFocusable(TRUE);
    InputState state;
    root->SetFocusObject(field->GetId()); // no input module: nothing happens
    EXPECT_EQ(root->GetInputState(&state)->dwFocusId, 0u);
    EXPECT_EQ(root->SetInputListener(field->GetId()), 0u);
    ASSERT_EQ(core.LoadModule(std::make_unique<InputModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
    ASSERT_NE(root->GetInputModule(), nullptr);
    root->SetFocusObject(field->GetId());
    EXPECT_EQ(root->GetInputState(&state)->dwFocusId, field->GetId());
    EXPECT_TRUE(field->GetFlags() & OBJECT_FLAG_FOCUSED);
    EXPECT_EQ(root->SetListenerObject(field->GetId()), 0u);
    EXPECT_EQ(root->SetInputListener(0), field->GetId());
    // Cursor files need a display layer that loads them; the run log says so.
    root->SetCursorFromFile("hand.cur");
    EXPECT_NE(RunLog().find("SetCursorFromFile: not available"), std::string::npos);
}

} // namespace
