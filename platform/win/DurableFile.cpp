/*
 * Maps a GBK path to a POSIX one, replaces or removes the file there, and turns the errno of a
 * failed step into a message. Messages name the path as the caller gave it, and error is left
 * untouched on success.
 */
#include "platform/win/DurableFile.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/win/Path.h"
#include "platform/win/internal/WholeFile.h"

namespace {

bool Mapped(const std::string& gbkPath, std::string& path, std::string& error)
{
    if (MapPath(gbkPath.c_str(), path))
        return true;
    error = "cannot map the path " + gbkPath;
    return false;
}

// Takes errno by value, because building the message may change it. Returns false so that callers
// can fail in one statement.
bool Reason(const char* pszWhat, const std::string& gbkPath, int nErrno, std::string& error)
{
    error = std::string(pszWhat) + " " + gbkPath + ": " + std::generic_category().message(nErrno);
    return false;
}

} // namespace

bool ReplaceFileDurably(const std::string& gbkPath, const std::string& bytes, std::string& error)
{
    std::string path;
    if (!Mapped(gbkPath, path, error))
        return false;
    int nErrno = 0;
    if (!winimpl::ReplaceWholeFile(path, bytes, 0644, true, &nErrno))
        return Reason("cannot replace", gbkPath, nErrno, error);
    return true;
}

bool RemoveFileDurably(const std::string& gbkPath, std::string& error)
{
    std::string path;
    if (!Mapped(gbkPath, path, error))
        return false;
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return Reason("cannot remove", gbkPath, errno, error);
    // Reached for a missing file too: a retry after a failed sync finds the name gone but must
    // still sync the folder.
    int nErrno = 0;
    if (!winimpl::SyncFolderOf(path, &nErrno))
        return Reason("cannot sync the folder of", gbkPath, nErrno, error);
    return true;
}
