/*
 * Captures a window, reorders its pixels for the JPEG writer and saves them under the first free
 * numbered name. TakeScreenshot makes the folder and picks the name, then SaveScreenshotJpeg
 * captures, converts and writes. The time is passed in once, so the tries differ only in their
 * number.
 */
#include "framework/web/Screenshot.h"

#include "engine/util/EngineFiles.h"
#include "framework/web/JpegFile.h"
#include "net/Log.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Path.h"

#include <cstdio>
#include <vector>

namespace {

// Enough numbered names for any burst of clicks within one second.
constexpr int MAX_NAMES_PER_SECOND = 1000;

} // namespace

std::string MakeScreenshotName(const std::string& strCodeName, int nUserID, const std::tm& local, int nNumber)
{
    char szName[160];
    // 5 March 2024, 09:07:03 gives "_2024305_90703" after the user id: 3 × 100 + 5, then 90000 +
    // 700 + 3. Cutting the code name to 64 bytes keeps the whole within the buffer.
    std::snprintf(szName, sizeof szName, "%.64s_%d_%d%d_%d", strCodeName.c_str(), nUserID, local.tm_year + 1900,
                  (local.tm_mon + 1) * 100 + local.tm_mday, local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
    std::string name = szName;
    if (nNumber >= 2)
        name += "_" + std::to_string(nNumber);
    return name + ".jpg";
}

std::string GetScreenshotFolder() { return std::string(GetModuleFolder()) + "temp\\"; }

BOOL SaveScreenshotJpeg(HWND hWnd, LPCSTR lpszFileName, int nQuality)
{
    std::vector<BYTE> bgra;
    int width = 0, height = 0;
    // The buffer's length is checked as well as the size, so that the loop below cannot read past
    // a short capture.
    if (!DisplayCaptureWindow(hWnd, bgra, width, height) || width <= 0 || height <= 0 ||
        bgra.size() < static_cast<size_t>(width) * height * 4)
        return FALSE;
    std::vector<BYTE> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        // Blue and red change places and the fourth byte is dropped: pixel 1 takes its red from
        // byte 6 into byte 3.
        rgb[i * 3] = bgra[i * 4 + 2];
        rgb[i * 3 + 1] = bgra[i * 4 + 1];
        rgb[i * 3 + 2] = bgra[i * 4];
    }
    if (JpegFile::WriteRgbFile(lpszFileName, rgb.data(), width, height, nQuality))
        return TRUE;
    DeleteFileA(lpszFileName);
    return FALSE;
}

std::string TakeScreenshot(HWND hWnd, const std::string& strCodeName, int nUserID, const std::tm& local)
{
    const std::string folder = GetScreenshotFolder();
    bool bSaved = false;
    if (BuildDirectory(folder, TRUE)) {
        for (int n = 1; n <= MAX_NAMES_PER_SECOND; ++n) {
            const std::string path = folder + MakeScreenshotName(strCodeName, nUserID, local, n);
            if (FileExists(path.c_str()))
                continue;
            // Only a taken name moves the loop on. A failed save ends it, and with every number
            // taken bSaved stays false.
            bSaved = SaveScreenshotJpeg(hWnd, path.c_str(), SCREENSHOT_QUALITY) != FALSE;
            break;
        }
    }
    if (!bSaved) {
        LogPrintf("screenshot not saved in %s", folder.c_str());
        return " <z=lx系统通知><c=255> 游戏截图保存失败\r\n";
    }
    return " <z=lx系统通知><c=255> 游戏截图已保存到<url_text=" + folder + ",临时目录><c=255>\r\n";
}
