#include "framework/panels/ScreenshotName.h"

#include "framework/app/FormatText.h"
#include "net/Support.h"

namespace {

// More pictures than this within one second are not taken.
constexpr int MAX_SUFFIX = 1000;

} // namespace

std::string ScreenshotBaseName(const std::string& codeName, int nUserID, const std::tm& local)
{
    return FormatText("%s_%d_%d%d_%d", codeName.c_str(), nUserID, local.tm_year + 1900,
                      (local.tm_mon + 1) * 100 + local.tm_mday,
                      local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
}

std::string FreeScreenshotPath(const std::string& folder, const std::string& baseName)
{
    for (int n = 1; n <= MAX_SUFFIX; ++n) {
        const std::string path = folder + baseName + (n == 1 ? std::string() : FormatText("_%d", n)) + ".jpg";
        if (!PathExists(path.c_str(), 0))
            return path;
    }
    return {};
}
