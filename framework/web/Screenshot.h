#pragma once
// Screenshots of the client's own window, saved as JPEG files in the program folder's temp\.

#include "platform/win/Types.h"

#include <ctime>
#include <string>

constexpr int SCREENSHOT_QUALITY = 75;

// The file name of a screenshot taken at the local time: "%s_%d_%d%d_%d" with the game code name,
// the user id, the year, month × 100 + day and hour × 10000 + minute × 100 + second (not
// zero-padded), then "_<n>" for the n-th file of the same second (n from 2), then ".jpg".
std::string MakeScreenshotName(const std::string& strCodeName, int nUserID, const std::tm& local, int nNumber);

// The folder screenshots go to: the program folder followed by "temp\".
std::string GetScreenshotFolder();

// What the window's client area shows, written to the file (a GBK path) at the quality.
// FALSE when it cannot be read or written; no part of a failed file is left.
BOOL SaveScreenshotJpeg(HWND hWnd, LPCSTR lpszFileName, int nQuality);

// The screenshot button's whole job: the folder is made when missing, the first name of the
// local time that no file has yet is taken, the window saved there at quality 75. The chat line
// that tells the player: the folder as a link, or the failure.
std::string TakeScreenshot(HWND hWnd, const std::string& strCodeName, int nUserID, const std::tm& local);
