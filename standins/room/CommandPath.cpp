/*
 * Makes a path absolute by keeping a rooted one and joining any other to the working folder.
 */
#include "standins/room/CommandPath.h"

#include "platform/win/Path.h"

bool IsAbsolutePath(const std::string& gbkPath)
{
    // A lead byte of GBK is never '/' or '\', so the first byte alone decides.
    return !gbkPath.empty() && (gbkPath[0] == '/' || gbkPath[0] == '\\');
}

bool MakeAbsolutePath(const std::string& gbkPath, std::string& absolute, std::string& error)
{
    if (IsAbsolutePath(gbkPath)) {
        absolute = gbkPath;
        return true;
    }
    // The first call returns the size with the terminator, the second the length without it; a
    // length not below the size means the folder's name grew in between.
    std::string folder(GetCurrentDirectoryA(0, nullptr), '\0');
    const DWORD n = folder.empty() ? 0 : GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
    if (n == 0 || n >= folder.size()) {
        error = "the working folder has no name to take " + gbkPath + " from";
        return false;
    }
    folder.resize(n);
    absolute = folder + (folder.back() == '\\' ? "" : "\\") + gbkPath;
    return true;
}
