#include "framework/scene/NoticeDownload.h"

#include <strings.h>

#include <memory>
#include <vector>

#include "platform/inet/HttpGet.h"
#include "platform/win/Thread.h"

namespace {

constexpr char NOTICE_MARKER[] = "<notify>";
constexpr size_t NOTICE_MARKER_LENGTH = sizeof NOTICE_MARKER - 1;
constexpr size_t NOTICE_HOST_MAX = 63;

struct Start {
    std::unique_ptr<NoticeJob> pJob;
    UINT nMessage;
};

DWORD WINAPI DownloadThread(LPVOID param)
{
    std::unique_ptr<Start> pStart(static_cast<Start*>(param));
    NoticeJob& job = *pStart->pJob;
    std::vector<unsigned char> bytes;
    long nStatus = 0;
    if (InetHttpGet(job.strUrl, NOTICE_FILE_MAX, &bytes, &nStatus) && nStatus == 200 &&
        bytes.size() >= NOTICE_MARKER_LENGTH &&
        strncasecmp(reinterpret_cast<const char*>(bytes.data()), NOTICE_MARKER, NOTICE_MARKER_LENGTH) == 0) {
        job.strText.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        job.bDone = true;
    }
    NoticeJob* pJob = pStart->pJob.release();
    if (!PostMessageA(pJob->hWnd, pStart->nMessage, reinterpret_cast<WPARAM>(pJob), 0))
        delete pJob;
    return 0;
}

} // namespace

bool IsPlainNoticeHost(const std::string& strHost)
{
    if (strHost.empty() || strHost.size() > NOTICE_HOST_MAX)
        return false;
    const size_t nColon = strHost.find(':');
    const std::string name = strHost.substr(0, nColon);
    if (name.empty() || name.front() == '-' || name.front() == '.')
        return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    if (nColon == std::string::npos)
        return true;
    const std::string port = strHost.substr(nColon + 1);
    if (port.empty() || port.size() > 5)
        return false;
    for (const char c : port)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool StartNoticeDownload(HWND hWnd, UINT nMessage, const std::string& strHost, const std::string& strPath)
{
    if (!IsPlainNoticeHost(strHost))
        return false;
    auto pStart = std::make_unique<Start>();
    pStart->pJob = std::make_unique<NoticeJob>();
    pStart->pJob->hWnd = hWnd;
    pStart->pJob->strUrl = "http://";
    pStart->pJob->strUrl += strHost;
    pStart->pJob->strUrl += strPath;
    pStart->nMessage = nMessage;
    const HANDLE hThread = CreateThread(nullptr, 0, DownloadThread, pStart.get(), 0, nullptr);
    if (!hThread)
        return false;
    pStart.release();
    CloseHandle(hThread);
    return true;
}
