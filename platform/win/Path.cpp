/*
 * Turns GBK Windows-style paths into names the POSIX file system can open, and reports the program
 * and working folders back in GBK. File calls pass their argument through MapPath first and act on
 * its result. The program file name comes from the override if one is set, otherwise from
 * /proc/self/exe, and GetProgramFolder cuts its folder from that. GetExecutableFolder reads the
 * link directly, so the override does not affect it.
 */
#include "platform/win/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/Sync.h"

namespace {

// Guards g_moduleFileOverride; readers copy the string out under it.
std::mutex g_moduleFileMutex;
std::string g_moduleFileOverride; // empty: the running program

// Looks at a single byte, so callers must first step over double-byte characters, whose trail byte
// can be 0x5C.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// UTF-8 names: only ASCII bytes fold (every byte of a multi-byte sequence is >= 0x80).
bool Utf8EqualNoCase(std::string_view a, std::string_view b)
{
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// lstat does not follow links, so a dangling symbolic link still counts as existing.
bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The first entry of folder (in name order) that matches name without regard to case.
bool FindNoCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    std::vector<std::string> matches;
    while (dirent* e = readdir(dir)) {
        if (Utf8EqualNoCase(e->d_name, name))
            matches.emplace_back(e->d_name);
    }
    closedir(dir);
    if (matches.empty())
        return false;
    // readdir gives no fixed order, so the smallest name is taken to keep the choice stable: of
    // "Readme" and "README", "README" wins.
    found = *std::min_element(matches.begin(), matches.end());
    return true;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    // The check keeps a root folder from yielding "//name".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

bool MapPath(LPCSTR gbkPath, std::string& posixPath)
{
    posixPath.clear();
    if (gbkPath == nullptr)
        return false;
    std::string_view path(gbkPath);
    std::string result = (!path.empty() && IsSeparator(path[0])) ? "/" : "";
    // Stays true while each component so far was found; once false, no more folders are searched.
    bool resolving = true;
    for (const std::string& part : SplitGbk(path, "\\/")) {
        if (part.empty() || part == ".")
            continue;
        std::string name;
        if (!GbkToUtf8(part, name)) {
            posixPath.clear();
            return false;
        }
        std::string exact = Join(result, name);
        if (resolving && name != ".." && !Exists(exact)) {
            std::string match;
            if (FindNoCase(result, name, match))
                exact = Join(result, match);
            else
                resolving = false; // past a missing component names stay as spelled
        }
        result = std::move(exact);
    }
    // Input such as "" or ".\" leaves no components and maps to the current folder, which is why
    // callers that must refuse an empty name test for it themselves.
    posixPath = result.empty() ? "." : result;
    return true;
}

namespace {

std::string ExecutablePath()
{
    char target[4096];
    const ssize_t n = readlink("/proc/self/exe", target, sizeof target);
    // A result that fills the buffer may have been cut, so it counts as failure.
    return n > 0 && static_cast<size_t>(n) < sizeof target ? std::string(target, static_cast<size_t>(n)) : "";
}

} // namespace

void SetModuleFileNameOverride(LPCSTR gbkPath)
{
    std::lock_guard<std::mutex> lock(g_moduleFileMutex);
    g_moduleFileOverride = gbkPath ? gbkPath : "";
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    if (hModule != nullptr || lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string gbk;
    {
        std::lock_guard<std::mutex> lock(g_moduleFileMutex);
        gbk = g_moduleFileOverride;
    }
    // Only the running program's path is converted; an override is returned with its separators
    // untouched.
    if (gbk.empty()) {
        const std::string target = ExecutablePath();
        if (target.empty() || !Utf8ToGbk(target, gbk)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        // '/' (0x2F) is never a GBK trail byte, so every one is a separator.
        std::replace(gbk.begin(), gbk.end(), '/', '\\');
    }
    // The terminator needs a byte too: a 10-byte path with nSize 10 is cut to 9 bytes and returns
    // 10.
    if (gbk.size() >= nSize) {
        std::memcpy(lpFilename, gbk.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, gbk.c_str(), gbk.size() + 1);
    return static_cast<DWORD>(gbk.size());
}

std::string GetProgramFolder()
{
    char path[4096];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A full buffer means a cut path, whose last separator might not be the folder's end.
    if (n == 0 || n >= sizeof path)
        return "";
    size_t end = 0; // just past the last separator that is not a trail byte
    for (size_t i = 0; i < n; ++i) {
        // Skips the trail byte so that a 0x5C inside a character does not end the folder.
        // "\opt\app\run" gives end = 9, hence "\opt\app\".
        if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < n)
            ++i;
        else if (IsSeparator(path[i]))
            end = i + 1;
    }
    return std::string(path, end);
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::vector<char> utf8(4096);
    std::string gbk;
    if (!getcwd(utf8.data(), utf8.size()) || !Utf8ToGbk(utf8.data(), gbk)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::replace(gbk.begin(), gbk.end(), '/', '\\');
    // Nothing is written in this case: a 10-byte folder with a 10-byte buffer returns 11.
    if (lpBuffer == nullptr || gbk.size() >= nBufferLength)
        return static_cast<DWORD>(gbk.size() + 1);
    std::memcpy(lpBuffer, gbk.c_str(), gbk.size() + 1);
    return static_cast<DWORD>(gbk.size());
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    std::string posix;
    if (!lpPathName || !*lpPathName || !MapPath(lpPathName, posix))
        return FALSE;
    return mkdir(posix.c_str(), 0777) == 0;
}

BOOL DeleteFileA(LPCSTR lpFileName)
{
    std::string posix;
    if (!lpFileName || !*lpFileName || !MapPath(lpFileName, posix))
        return FALSE;
    struct stat info {};
    // lstat describes a link itself, so a link to a folder passes this test and unlink removes the
    // link, not its target.
    if (lstat(posix.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return FALSE;
    return unlink(posix.c_str()) == 0;
}

std::string GetExecutableFolder()
{
    const std::string path = ExecutablePath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
