/*
 * Reads a whole file into memory under a size bound and feeds its lines to a callback.
 * ReadStoreLines calls ReadStoreFile first, so a file that is too big or unreadable is refused
 * before the callback sees a line.
 */
#include "standins/room/StoreFile.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/win/Path.h"
#include "platform/win/RegularFile.h"

namespace {

bool PosixPath(const std::string& gbkPath, std::string& path, std::string& error)
{
    if (MapPath(gbkPath.c_str(), path))
        return true;
    error = "cannot map the path " + gbkPath;
    return false;
}

} // namespace

bool ReadStoreFile(const std::string& gbkPath, size_t nMaxBytes, std::string& text, std::string& error)
{
    text.clear();
    std::string path;
    if (!PosixPath(gbkPath, path, error))
        return false;
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link counts as existing and goes on to
    // the open instead of reading as an empty store.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return true;
    FILE* file = OpenRegularFile(path, "rb");
    if (!file) {
        error = "cannot read " + gbkPath + " as a regular file";
        return false;
    }
    char buffer[4096];
    bool bOver = false;
    for (size_t n; !bOver && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
        // Checked after each block, so text passes the bound by at most one buffer; a file of
        // exactly nMaxBytes is accepted.
        bOver = text.size() > nMaxBytes;
    }
    const bool bFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (bOver || bFailed) {
        error = gbkPath + (bOver ? " holds over " + std::to_string(nMaxBytes) + " bytes" : " cannot be read");
        text.clear();
        return false;
    }
    return true;
}

bool ReadStoreLines(const std::string& gbkPath, size_t nMaxBytes, const char* what,
                    const std::function<bool(const std::string& line)>& take, std::string& error)
{
    std::string text;
    if (!ReadStoreFile(gbkPath, nMaxBytes, text, error))
        return false;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // Lines before the refused one have already been taken, so the caller must drop them, as
        // CStandingStore::Load does. Blank lines count in the number.
        if (!take(line)) {
            error = gbkPath + " line " + std::to_string(number) + " is not " + what;
            return false;
        }
    }
    return true;
}
