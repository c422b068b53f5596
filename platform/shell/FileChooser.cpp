#include "platform/shell/FileChooser.h"

#include <cerrno>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/shell/internal/ShellChildren.h"
#include "platform/win/Gbk.h"
#include "platform/win/Path.h"

namespace {

// Longest answer read from the chooser; a path is far shorter.
constexpr size_t CHOOSER_OUTPUT_MAX = 64 * 1024;

std::mutex g_lock;
std::string g_chooser = "zenity";

// What the chooser printed: one path and a line end.
std::string ReadAnswer(int fd)
{
    std::string text(CHOOSER_OUTPUT_MAX, '\0');
    size_t n = 0;
    while (n < text.size()) {
        const ssize_t got = pread(fd, text.data() + n, text.size() - n, static_cast<off_t>(n));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        n += static_cast<size_t>(got);
    }
    text.resize(n);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

BOOL ChooseFileToOpen(HWND hWnd, UINT uMsg, const FileChooserRequest& request)
{
    std::string folder, name, filter, pattern;
    if (!MapPath(request.strFolder.c_str(), folder) || !GbkToUtf8(request.strFileName, name) ||
        !GbkToUtf8(request.strFilterName, filter) || !GbkToUtf8(request.strPattern, pattern))
        return FALSE;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::string chooser;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        chooser = g_chooser;
    }
    // The answer goes to an anonymous file: the reaper reads it once the chooser has ended,
    // so a chooser that writes much can never block on a full pipe.
    const int fd = memfd_create("chooser", MFD_CLOEXEC);
    if (fd < 0)
        return FALSE;
    const int error = shellimpl::SpawnCounted(
        {chooser, "--file-selection", "--filename=" + folder + name, "--file-filter=" + filter + " | " + pattern}, fd,
        [fd, hWnd, uMsg](int code) {
            const std::string utf8 = code == 0 ? ReadAnswer(fd) : std::string();
            close(fd);
            auto* pPath = new std::string;
            if (utf8.empty() || !Utf8ToGbk(utf8, *pPath) ||
                !PostMessageA(hWnd, uMsg, reinterpret_cast<WPARAM>(pPath), 0))
                delete pPath;
        });
    if (error != 0) {
        close(fd);
        return FALSE;
    }
    return TRUE;
}

void FreeChosenFile(WPARAM wParam) { delete reinterpret_cast<std::string*>(wParam); }

void ShellSetChooser(const char* program)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_chooser = program ? program : "zenity";
}
