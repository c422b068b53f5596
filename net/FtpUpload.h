#pragma once

#include "platform/win/Windows.h"

// Upload of one local file to an FTP server on a worker thread.

// The job of one upload: owned by the worker thread, then, when a window is
// notified, by that window (wParam of the notice), which frees it with
// FreeFtpUploadJob.
struct FtpUploadJob {
    HWND hWnd;                // window to notify, or 0
    UINT nMessage;            // message number of the notice
    volatile LONG bDone;      // 1 once the upload has ended
    char szServer[64];        // "host" or "host:port" (port 21 when absent)
    char szRemoteFolder[260]; // prefix of the remote path, ending in '/'; may be empty
    char szRemoteName[260];   // file name on the server
    char szLocalFile[260];    // path of the file to send (GBK)
    char szUser[32];          // empty: anonymous
    char szPassword[32];
};

// Starts the worker and returns its thread handle (the caller closes it), or
// nullptr when a text does not fit its field, the remote name is not a plain
// file name, or no thread could be started.
HANDLE StartFtpUpload(const char* pszLocalFile, const char* pszServer, const char* pszRemoteFolder,
                      const char* pszRemoteName, const char* pszUser, const char* pszPassword, HWND hWnd,
                      UINT nMessage);

// The worker: uploads, marks the job done, then posts nMessage(job, result)
// to the window or frees the job itself. Returns 0.
DWORD FtpUploadThreadProc(LPVOID pJob);

// One upload, in the calling thread; the result of the put.
bool FtpUploadFile(FtpUploadJob* pJob);

// Frees a job handed over by the notice; the password is wiped first.
void FreeFtpUploadJob(FtpUploadJob* pJob);
