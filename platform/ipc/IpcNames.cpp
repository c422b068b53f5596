/*
 * Turns window handles and class names into file names in the shared folder, and makes, lists and
 * clears those entries. The folder serves as the directory of offered windows: a link leads from a
 * handle or class to the owner's socket, and making the link is what reserves the name.
 */
#include "platform/ipc/IpcNames.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/ipc/Ipc.h"
#include "platform/ipc/IpcSocket.h"

namespace ipcimpl {

std::string WindowName(uint32_t handle)
{
    char name[16];
    std::snprintf(name, sizeof name, "w%08x", handle);
    return name;
}

std::string ClassPrefix(const std::string& className)
{
    static const char kHex[] = "0123456789abcdef";
    std::string prefix = "c";
    for (unsigned char c : className) {
        // Folds ASCII letters only, so every process gets the same name whatever its locale. Hex
        // keeps characters such as a slash out of the file name: "Ab" becomes "c6162.".
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        prefix += kHex[c >> 4];
        prefix += kHex[c & 15];
    }
    return prefix + ".";
}

namespace {

template <typename F> void ForEachEntry(const std::string& folder, F&& f)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            f(name);
    }
    closedir(dir);
}

} // namespace

std::vector<uint32_t> ClassMembers(const std::string& folder, const std::string& className)
{
    const std::string prefix = ClassPrefix(className);
    std::vector<uint32_t> handles;
    ForEachEntry(folder, [&](const std::string& name) {
        // Exactly eight characters must follow the prefix. The dot that ends the prefix keeps a
        // class from matching a longer one whose hex starts the same.
        if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0)
            return;
        char* end = nullptr;
        unsigned long h = std::strtoul(name.c_str() + prefix.size(), &end, 16);
        if (end != nullptr && *end == '\0')
            handles.push_back(static_cast<uint32_t>(h));
    });
    return handles;
}

bool ClaimName(const std::string& folder, const std::string& name, const std::string& target)
{
    const std::string path = folder + "/" + name;
    // The second round is for the link after a leftover was removed. If another process takes the
    // name in between, its live link ends the loop with false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (symlink(target.c_str(), path.c_str()) == 0)
            return true;
        if (errno != EEXIST || !IsStaleName(path))
            return false;
        unlink(path.c_str()); // a dead process's leftover
    }
    return false;
}

void SweepFolder(const std::string& folder)
{
    ForEachEntry(folder, [&](const std::string& name) {
        const std::string path = folder + "/" + name;
        struct stat st;
        // Looks at the link itself, since following a dangling one would fail and leave it in
        // place.
        if (lstat(path.c_str(), &st) != 0)
            return;
        // Sockets still being set up have names starting with a dot, so neither branch touches
        // them.
        if (name[0] == 'p' && S_ISSOCK(st.st_mode) && IsStaleName(path))
            unlink(path.c_str());
        else if ((name[0] == 'w' || name[0] == 'c') && S_ISLNK(st.st_mode) && IsStaleName(path))
            unlink(path.c_str());
    });
}

} // namespace ipcimpl

std::string IpcFolder()
{
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        folder = std::string(runtime) + "/vkbr";
    else
        folder = "/tmp/vkbr-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st;
    // Checked for a folder that was already there too. A symbolic link in its place is refused,
    // and so is any right for group or others: 0700 passes, 0750 leaves 050 and fails.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
        return {};
    return folder;
}
