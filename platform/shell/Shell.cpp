/*
 * Hands web addresses and local folders to the desktop's opener program and reports the outcome as
 * ShellExecute-style codes. ShellExecuteA sorts its target: a web address is converted to UTF-8
 * and spawned, anything else must resolve to an existing directory inside one of g_folders.
 * ShellOpenWebAddressPrivately instead writes a forwarding page and spawns the opener on that
 * page's file URL. The folder list, the opener's name and the list of pages are shared under
 * g_lock, which is not held while a child is started. The openable folders must be set beforehand,
 * since an empty list refuses every folder.
 */
#include "platform/shell/Shell.h"

#include "platform/shell/internal/ShellChildren.h"
#include "platform/win/Gbk.h"
#include "platform/win/Path.h"

#include <mutex>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_lock;
std::vector<std::string> g_folders; // canonical POSIX paths
std::string g_opener = "xdg-open";

// The forwarding pages made so far, removed when the program ends.
struct ForwardPages {
    std::vector<std::string> paths;
    // The pages stay until exit because the opener may return before the browser has read its
    // page.
    ~ForwardPages()
    {
        for (const std::string& path : paths)
            unlink(path.c_str());
    }
} g_pages;

HINSTANCE Result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

bool IsWebAddress(const std::string& target)
{
    if (strncasecmp(target.c_str(), "http://", 7) != 0 && strncasecmp(target.c_str(), "https://", 8) != 0)
        return false;
    // The bytes must be unsigned: as signed chars the GBK bytes from 0x80 up would be negative and
    // fail the blank test.
    for (unsigned char c : target)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

// The canonical POSIX path of a GBK path, or empty.
std::string Canonical(const std::string& gbkPath)
{
    std::string posix;
    if (gbkPath.empty() || !MapPath(gbkPath.c_str(), posix))
        return {};
    // realpath resolves links and "..", and fails for a path that does not exist, so an empty
    // result also means "not there".
    char resolved[PATH_MAX];
    if (!realpath(posix.c_str(), resolved))
        return {};
    return resolved;
}

// Both paths must be canonical, as the comparison is purely textual.
bool IsInside(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    if (path == folder)
        return true;
    // The closing slash keeps siblings out: "/srv/docs2" does not begin with "/srv/docs/". The
    // root folder already ends in a slash and must not get a second one.
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

intptr_t Spawn(const std::string& argument)
{
    std::string opener;
    {
        // Copied under the lock, so that ShellSetOpener can run on another thread while the child
        // is being started.
        std::lock_guard<std::mutex> guard(g_lock);
        opener = g_opener;
    }
    const int error = shellimpl::SpawnCounted({opener, argument}, -1, nullptr);
    if (error != 0)
        return error == ENOENT ? SHELL_ERR_FILE_NOT_FOUND : SHELL_ERR_OOM;
    return SHELL_OK;
}

// The user's own runtime folder when there is one, else the temporary folder.
std::string PageFolder()
{
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* dir = std::getenv(name);
        // A folder from the environment counts only if it is an absolute path to an existing
        // directory owned by the effective user; otherwise the next candidate is tried.
        struct stat info {};
        if (dir != nullptr && dir[0] == '/' && stat(dir, &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == geteuid())
            return dir;
    }
    return "/tmp";
}

// The address as an attribute value in single quotes: no character of it ends the value.
std::string PageAttribute(const std::string& utf8)
{
    std::string out;
    for (char c : utf8) {
        // The double quote is replaced as well, because the refresh tag puts the address inside a
        // double-quoted content attribute. For example, a=1&b='x' becomes a=1&amp;b=%27x%27, and
        // the browser turns &amp; back into a plain ampersand.
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "%22";
            break;
        case '\'':
            out += "%27";
            break;
        case '<':
            out += "%3C";
            break;
        case '>':
            out += "%3E";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A new 0600 page that forwards to the address; its path, or empty.
std::string WriteForwardPage(const std::string& utf8)
{
    std::string path = PageFolder() + "/vkbr-page-XXXXXX.html";
    // mkstemps fills in the X's within path itself; 5 is the length of the ".html" suffix, which
    // it leaves alone.
    const int fd = mkstemps(path.data(), 5);
    if (fd < 0)
        return {};
    const std::string a = PageAttribute(utf8);
    const std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                             "<meta name=\"referrer\" content=\"no-referrer\">"
                             "<meta http-equiv=\"refresh\" content=\"0;url='" +
                             a + "'\"></head><body><a href='" + a + "'>&#8594;</a></body></html>";
    bool ok = fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < page.size();) {
        // write may take only part of the page, so done moves on by what was accepted; an error or
        // a zero count ends the loop with ok false.
        const ssize_t n = write(fd, page.data() + done, page.size() - done);
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    close(fd);
    if (!ok) {
        // A page that failed halfway is removed here, since only complete ones are entered in
        // g_pages.
        unlink(path.c_str());
        return {};
    }
    std::lock_guard<std::mutex> guard(g_lock);
    g_pages.paths.push_back(path);
    return path;
}

} // namespace

HINSTANCE ShellOpenWebAddressPrivately(LPCSTR lpszUrl)
{
    const std::string target = lpszUrl ? lpszUrl : "";
    std::string utf8;
    if (!IsWebAddress(target))
        return Result(SHELL_ERR_FILE_NOT_FOUND);
    if (!GbkToUtf8(target, utf8))
        return Result(SHELL_ERR_ACCESS_DENIED);
    const std::string page = WriteForwardPage(utf8);
    if (page.empty())
        return Result(SHELL_ERR_ACCESS_DENIED);
    return Result(Spawn("file://" + page));
}

HINSTANCE ShellExecuteA(HWND, LPCSTR, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR, INT)
{
    if (!lpFile)
        return Result(SHELL_ERR_FILE_NOT_FOUND);
    // The program named is not run: the name only tells that the target stands in lpParameters,
    // and a null there becomes an empty target, which is refused as not found.
    const bool viaProgram = strcasecmp(lpFile, "iexplore") == 0 || strcasecmp(lpFile, "explorer") == 0;
    const std::string target = viaProgram ? (lpParameters ? lpParameters : "") : lpFile;
    if (IsWebAddress(target)) {
        std::string utf8;
        if (!GbkToUtf8(target, utf8))
            return Result(SHELL_ERR_ACCESS_DENIED);
        return Result(Spawn(utf8));
    }
    const std::string path = Canonical(target);
    struct stat info {};
    // The checks and the spawn all use the canonical path, so a link inside an openable folder
    // that points outside is judged by where it leads.
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return Result(SHELL_ERR_FILE_NOT_FOUND);
    if (!S_ISDIR(info.st_mode))
        return Result(SHELL_ERR_ACCESS_DENIED);
    bool allowed = false;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        for (const std::string& folder : g_folders)
            allowed = allowed || IsInside(path, folder);
    }
    if (!allowed)
        return Result(SHELL_ERR_ACCESS_DENIED);
    return Result(Spawn(path));
}

void ShellSetOpenableFolders(const std::vector<std::string>& gbkFolders)
{
    std::vector<std::string> folders;
    for (const std::string& folder : gbkFolders) {
        // Resolved before the lock is taken, as this reaches the file system. Folders that do not
        // resolve are left out, so one created later needs another call.
        std::string path = Canonical(folder);
        if (!path.empty())
            folders.push_back(std::move(path));
    }
    std::lock_guard<std::mutex> guard(g_lock);
    g_folders = std::move(folders);
}

bool ShellFolderLiesIn(const std::string& gbkPath, const std::string& gbkFolder)
{
    const std::string path = Canonical(gbkPath);
    struct stat info {};
    // If gbkFolder does not resolve, its canonical path is empty and IsInside answers false.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           IsInside(path, Canonical(gbkFolder));
}

void ShellSetOpener(const char* program)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_opener = program ? program : "xdg-open";
}
