/*
 * Sends one file to an FTP server without blocking the caller. StartFtpUpload copies its texts
 * into a heap job, so the caller's strings may go once it returns, and a thread runs FtpUploadFile
 * on that job. Ownership passes from the starter to the thread and, if a notice is posted, on to
 * the window; the last holder calls FreeFtpUploadJob.
 */
#include "net/FtpUpload.h"

#include "platform/inet/FtpPut.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kDefaultFtpPort = 21;

// A text that does not fit is refused, not cut, and a null counts as empty. N includes the
// terminator, so szUser[32] takes up to 31 characters.
template <size_t N> bool CopyField(char (&field)[N], const char* text)
{
    if (!text)
        text = "";
    size_t len = std::strlen(text);
    if (len >= N)
        return false;
    std::memcpy(field, text, len + 1);
    return true;
}

// A remote name is one file name: no folder, no way up.
bool IsPlainFileName(const char* name)
{
    return name && *name && !std::strchr(name, '/') && !std::strchr(name, '\\') && !std::strstr(name, "..");
}

// "host" or "host:port"; false when the port is not 1..65535.
bool SplitServer(const char* server, std::string& host, unsigned& port)
{
    const char* colon = std::strchr(server, ':');
    if (!colon || std::strchr(colon + 1, ':')) { // no port, or a bare IPv6 address
        host = server;
        port = kDefaultFtpPort;
        return true;
    }
    host.assign(server, colon);
    char* end = nullptr;
    long value = std::strtol(colon + 1, &end, 10);
    // Refuses "host:" (no digits), "host:21x" (text left over) and numbers out of range;
    // "host:2121" passes.
    if (end == colon + 1 || *end || value < 1 || value > 65535)
        return false;
    port = static_cast<unsigned>(value);
    return true;
}

} // namespace

HANDLE StartFtpUpload(const char* pszLocalFile, const char* pszServer, const char* pszRemoteFolder,
                      const char* pszRemoteName, const char* pszUser, const char* pszPassword, HWND hWnd, UINT nMessage)
{
    if (!IsPlainFileName(pszRemoteName))
        return nullptr;
    auto* job = new FtpUploadJob{};
    job->hWnd = hWnd;
    job->nMessage = nMessage;
    bool fits = CopyField(job->szLocalFile, pszLocalFile) && CopyField(job->szServer, pszServer) &&
                CopyField(job->szRemoteFolder, pszRemoteFolder) && CopyField(job->szRemoteName, pszRemoteName) &&
                CopyField(job->szUser, pszUser) && CopyField(job->szPassword, pszPassword) &&
                std::strlen(job->szRemoteFolder) + std::strlen(job->szRemoteName) < 260;
    HANDLE thread = fits ? CreateThread(nullptr, 0, FtpUploadThreadProc, job, 0, nullptr) : nullptr;
    if (!thread)
        FreeFtpUploadJob(job);
    return thread;
}

DWORD FtpUploadThreadProc(LPVOID pJob)
{
    auto* job = static_cast<FtpUploadJob*>(pJob);
    bool ok = FtpUploadFile(job);
    // Set before the post: once that succeeds the window may free the job at any moment, so
    // nothing here may touch it afterwards.
    InterlockedExchange(&job->bDone, 1);
    // A window that cannot take the notice hands the job back to us.
    if (!job->hWnd || !PostMessageA(job->hWnd, job->nMessage, reinterpret_cast<WPARAM>(job), ok ? TRUE : FALSE))
        FreeFtpUploadJob(job);
    return 0;
}

bool FtpUploadFile(FtpUploadJob* pJob)
{
    std::string host;
    unsigned port = 0;
    // A bad port is noticed only here, on the worker: StartFtpUpload still returns a handle, and a
    // window learns of the failure from the notice.
    if (!pJob || !SplitServer(pJob->szServer, host, port) || !IsPlainFileName(pJob->szRemoteName))
        return false;
    std::string remote = std::string(pJob->szRemoteFolder) + pJob->szRemoteName;
    FTP_TARGET target{host.c_str(), port, pJob->szUser, pJob->szPassword};
    return InetFtpPutFile(target, pJob->szLocalFile, remote.c_str());
}

void FreeFtpUploadJob(FtpUploadJob* pJob)
{
    if (!pJob)
        return;
    // volatile keeps the compiler from dropping writes to memory that is about to be deleted.
    volatile char* p = pJob->szPassword;
    for (size_t i = 0; i < sizeof pJob->szPassword; ++i)
        p[i] = 0;
    delete pJob;
}
