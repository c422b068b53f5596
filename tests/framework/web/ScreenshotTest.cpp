// Screenshots of an engine window written as JPEG files and read back with stb_image: the
// rows from the top, the colours, the file names of one second and the failures.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/ObjectModule.h"
#include "engine/util/EngineFiles.h"
#include "framework/web/JpegFile.h"
#include "framework/web/Screenshot.h"
#include "tests/engine/window/EngineWindowHarness.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Paints a window in two colours, saves it through the screenshot code and decodes the JPEG to
// compare its size and colours. PaintHalves comes before the shots, and Decode reads back the
// files that TakeScreenshot puts in the temp folder beside the module. The time is fixed, so the
// file names are known in advance. The second test provokes failures and checks the reported line
// and that no partial file stays.
constexpr RECT kClient{0, 0, 160, 120};
// 5 January 2026, 09:03:07.
std::tm Time()
{
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so this holds 126 and January is 0.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 3;
    local.tm_sec = 7;
    return local;
}
const std::tm kTime = Time();

// The window shows red above and blue below its middle.
void PaintHalves(EngineWindowHarness& h)
{
    h.Painter()->ClearBackground(RGB(220, 30, 30));
    CanvasObject* lower = h.Objects()->CreateCanvas(160, 60, 0xFF00FF, h.Root());
    lower->SetColor(RGB(20, 40, 230), 1.0);
    lower->DrawRect(0, 0, 160, 60, TRUE, 0);
    // The position is the canvas's centre: 60 rows around row 90 cover rows 60 to 119, the lower
    // half.
    lower->MoveTo(80, 90);
    lower->Show();
    lower->Refresh();
    h.Objects()->RedrawAll();
    h.Advance(30);
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Near(int x, int y, int r, int g, int b) const
    {
        // Rows are packed with three bytes a pixel: in an image 160 wide, pixel (2, 5) starts at
        // byte (5 * 160 + 2) * 3 = 2406. The point must lie inside the image.
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        // JPEG is lossy, so each channel may be off by up to 23: for 220, anything from 197 to 243
        // passes.
        return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
    }
};

// The test's folders are plain ASCII: their GBK and POSIX paths are the same.
Decoded Decode(const std::string& path)
{
    Decoded d;
    int components = 0;
    // The last argument makes stb_image return RGB whatever the file holds, while components
    // receives the file's own count. The check below therefore tests the file, not the conversion.
    unsigned char* pixels = stbi_load(path.c_str(), &d.width, &d.height, &components, 3);
    EXPECT_NE(pixels, nullptr) << path;
    if (pixels) {
        d.rgb.assign(pixels, pixels + static_cast<size_t>(d.width) * d.height * 3);
        stbi_image_free(pixels);
    }
    EXPECT_EQ(components, 3);
    return d;
}

std::string Folder() { return std::string(GetModuleFolder()) + "temp/"; }

TEST(ScreenshotTest, WindowIsSavedTopRowFirstUnderTheSecondsName)
{
    // Month and hour are written without padding, day, minute and second with two digits: 2026, 1,
    // 05 and 9, 03, 07. Number 1 adds no suffix.
    EXPECT_EQ(MakeScreenshotName("vkbr", 555, kTime, 1), "vkbr_555_2026105_90307.jpg");
    EXPECT_EQ(MakeScreenshotName("vkbr", 555, kTime, 3), "vkbr_555_2026105_90307_3.jpg");
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness h(kClient);
                  PaintHalves(h);
                  const std::string line = TakeScreenshot(h.Hwnd(), "vkbr", 555, kTime);
                  EXPECT_EQ(line, " <z=lx系统通知><c=255> 游戏截图已保存到<url_text=" + GetScreenshotFolder() +
                                      ",临时目录><c=255>\r\n");
                  const Decoded shot = Decode(Folder() + "vkbr_555_2026105_90307.jpg");
                  ASSERT_EQ(shot.width, 160);
                  ASSERT_EQ(shot.height, 120);
                  // The left edge, middle and right edge are tested five rows from the top and
                  // from the bottom (119 - 5 = 114). An image saved upside down would swap the two
                  // colours.
                  for (int x : {2, 80, 157}) {
                      EXPECT_TRUE(shot.Near(x, 5, 220, 30, 30)) << "top row " << x;
                      EXPECT_TRUE(shot.Near(x, 114, 20, 40, 230)) << "bottom row " << x;
                  }
                  // Later shots of the same second get numbers instead of overwriting it.
                  TakeScreenshot(h.Hwnd(), "vkbr", 555, kTime);
                  TakeScreenshot(h.Hwnd(), "vkbr", 555, kTime);
                  EXPECT_EQ(Decode(Folder() + "vkbr_555_2026105_90307_2.jpg").width, 160);
                  EXPECT_EQ(Decode(Folder() + "vkbr_555_2026105_90307_3.jpg").height, 120);
              }));
}

TEST(ScreenshotTest, FailuresAreReportedAndLeaveNoFile)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness h(kClient);
                  PaintHalves(h);
                  const std::string failed = " <z=lx系统通知><c=255> 游戏截图保存失败\r\n";
                  // A file where the folder should be.
                  ASSERT_TRUE(WriteWholeFile((std::string(GetModuleFolder()) + "temp").c_str(), "x", 1));
                  EXPECT_EQ(TakeScreenshot(h.Hwnd(), "vkbr", 555, kTime), failed);
                  // The blocking file has to go, because the following checks use a folder of that
                  // name.
                  std::filesystem::remove(std::string(GetModuleFolder()) + "temp");
                  // A window the display does not show.
                  EXPECT_EQ(TakeScreenshot(HWND{}, "vkbr", 555, kTime), failed);
                  EXPECT_FALSE(std::filesystem::exists(Folder() + "vkbr_555_2026105_90307.jpg"));
                  // The disk fills while the file is written: what was written goes.
                  const std::string path = Folder() + "full.jpg";
                  // Writing past the file size limit raises SIGXFSZ, which ends the process by
                  // default. Once it is ignored, the write just returns an error that the code can
                  // handle.
                  signal(SIGXFSZ, SIG_IGN);
                  rlimit old{};
                  getrlimit(RLIMIT_FSIZE, &old);
                  rlimit small = old;
                  // Only the soft limit is lowered, so the old value can be set again. The JPEG
                  // has to outgrow 600 bytes for the write to break off midway.
                  small.rlim_cur = 600;
                  setrlimit(RLIMIT_FSIZE, &small);
                  const BOOL saved = SaveScreenshotJpeg(h.Hwnd(), path.c_str(), SCREENSHOT_QUALITY);
                  // Restored before the expectations, so that later output to files is not cut
                  // short as well.
                  setrlimit(RLIMIT_FSIZE, &old);
                  EXPECT_FALSE(saved);
                  EXPECT_FALSE(std::filesystem::exists(path));
                  EXPECT_FALSE(JpegFile::WriteRgbFile(path.c_str(), nullptr, 10, 10, 75));
                  // Three bytes are one complete RGB pixel, so it is the absent parent folders
                  // that make this call fail.
                  EXPECT_FALSE(
                      JpegFile::WriteRgbFile((Folder() + "no/such/x.jpg").c_str(), (const BYTE*)"abc", 1, 1, 75));
              }));
}

} // namespace
