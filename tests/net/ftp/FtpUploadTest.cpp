/*
 * Runs uploads through FtpUploadFile and StartFtpUpload against a Python FTP server started as a
 * child process, and checks the stored bytes or the refusal. MakeJob fills the job for the direct
 * calls, whose return value is the result. StartFtpUpload works on its own thread and hands the
 * job back in a window message, which NoticeProc keeps in globals for the test. The receiver frees
 * that job, after the thread has ended.
 */
#include "net/FtpUpload.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/PlatformWaits.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A pyftpdlib server on a kernel-chosen loopback port, serving one temp folder.
class FtpServer {
public:
    FtpServer()
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::string script = std::string(QRW_SOURCE_DIR) + "/tests/net/ftp/ftp_server.py";
            execl("/usr/bin/python3", "python3", script.c_str(), root_.c_str(), static_cast<char*>(nullptr));
            // Reached when execl fails. _exit skips the exit handlers and stdio buffers copied
            // from the test process.
            _exit(127);
        }
        // The parent must drop its write end: if the child dies before printing a port, the read
        // below then meets end of file and port_ becomes 0 instead of the test hanging.
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        if (in && std::fscanf(in, "%u", &port_) != 1)
            port_ = 0;
        if (in)
            std::fclose(in);
    }
    ~FtpServer()
    {
        // Without the check a failed start would call kill with -1, which signals every process it
        // may reach. Waiting for the child means its port is closed when the destructor returns.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    unsigned port() const { return port_; }
    const std::string& root() const { return folder_.Path(); }
    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    qrwtest::TempFolder folder_{"ftp"};
    // Bound to folder_'s path, so it has to stay declared after folder_.
    const std::string& root_ = folder_.Path();
    pid_t pid_ = -1;
    unsigned port_ = 0;
};

std::string WriteLocal(const std::string& folder, const std::string& bytes)
{
    std::string path = folder + "/local.bin";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

FtpUploadJob MakeJob(const std::string& server, const std::string& local, const char* name, const char* user = "",
                     const char* password = "")
{
    FtpUploadJob job{};
    std::snprintf(job.szServer, sizeof job.szServer, "%s", server.c_str());
    std::snprintf(job.szLocalFile, sizeof job.szLocalFile, "%s", local.c_str());
    std::snprintf(job.szRemoteName, sizeof job.szRemoteName, "%s", name);
    std::snprintf(job.szUser, sizeof job.szUser, "%s", user);
    std::snprintf(job.szPassword, sizeof job.szPassword, "%s", password);
    return job;
}

bool g_noticed = false;
// Starts at -1, which is neither TRUE nor FALSE, so the check for FALSE can't pass on the initial
// value.
LPARAM g_result = -1;
FtpUploadJob* g_job = nullptr;
constexpr UINT kNotice = WM_APP + 77;

LRESULT NoticeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kNotice) {
        g_noticed = true;
        g_result = lParam;
        g_job = reinterpret_cast<FtpUploadJob*>(wParam);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

} // namespace

TEST(FtpUpload, UploadedBytesEqualTheLocalFile)
{
    FtpServer server;
    ASSERT_NE(server.port(), 0u) << "pyftpdlib did not start";
    // Every run of 256 bytes holds each byte value once, since 7 is odd, and starts one higher
    // than the run before: byte 0 is 0, byte 256 is 1792 + 1, which is 1 modulo 256. A lost run or
    // a changed line end therefore shows.
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7 + (i >> 8)); // binary, with CR and LF bytes in it
    std::string local = WriteLocal(server.root(), bytes);

    struct Case {
        const char* user;
        const char* password;
        const char* name;
    };
    for (const Case& c : {Case{"", "", "anon.bin"}, Case{"player", "secret", "named.bin"}}) {
        FtpUploadJob job = MakeJob(server.server(), local, c.name, c.user, c.password);
        EXPECT_TRUE(FtpUploadFile(&job)) << c.name;
        EXPECT_EQ(ReadFile(server.root() + "/" + c.name), bytes) << c.name;
    }

    FtpUploadJob wrong = MakeJob(server.server(), local, "wrong.bin", "player", "not-the-password");
    EXPECT_FALSE(FtpUploadFile(&wrong));
}

TEST(FtpUpload, RefusesBadJobs)
{
    FtpServer server;
    ASSERT_NE(server.port(), 0u);
    std::string local = WriteLocal(server.root(), "x");
    const char* names[] = {"", "a/b.bin", "..", "..\\up.bin", "x..y"};
    for (const char* name : names) {
        FtpUploadJob job = MakeJob(server.server(), local, name);
        EXPECT_FALSE(FtpUploadFile(&job)) << name;
        // The same names are refused before a thread exists: the null handle is the whole answer,
        // and no notice is expected.
        EXPECT_EQ(StartFtpUpload(local.c_str(), server.server().c_str(), "", name, "", "", 0, 0), nullptr) << name;
    }
    for (const char* bad : {"127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1:x", "user@127.0.0.1", "a/b"}) {
        FtpUploadJob job = MakeJob(bad, local, "ok.bin");
        EXPECT_FALSE(FtpUploadFile(&job)) << bad;
    }
    // Given to StartFtpUpload directly, because MakeJob cuts a text to its field and could hide
    // the excess length.
    std::string longText(64, 'h');
    EXPECT_EQ(StartFtpUpload(local.c_str(), longText.c_str(), "", "ok.bin", "", "", 0, 0), nullptr);
    FtpUploadJob missing = MakeJob(server.server(), server.root() + "/no-such-file", "ok.bin");
    EXPECT_FALSE(FtpUploadFile(&missing));
}

TEST(FtpUpload, UnreachableServerReportsFailureToTheWindow)
{
    // A port nobody listens on: the connection is refused at once.
    int probe = 0;
    {
        // The closing brace stops and reaps this server, which leaves a port number that was just
        // in use but has no listener.
        FtpServer gone;
        probe = static_cast<int>(gone.port());
    }
    // Port 0 would be refused as a bad job, so the connection itself would go untested.
    ASSERT_NE(probe, 0);
    qrwtest::TempFolder folder("ftp-local");
    std::string local = WriteLocal(folder.Path(), "payload");

    WNDCLASSA wc{};
    wc.lpfnWndProc = NoticeProc;
    wc.lpszClassName = "FtpNoticeTest";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, "FtpNoticeTest", "", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, HWND(0));

    std::string server = "127.0.0.1:" + std::to_string(probe);
    HANDLE thread = StartFtpUpload(local.c_str(), server.c_str(), "", "up.bin", "", "", hWnd, kNotice);
    ASSERT_NE(thread, nullptr);
    // The notice comes from another thread, so NoticeProc runs only while this thread handles
    // messages between the polls.
    EXPECT_EQ(qrwtest::WaitFor("the upload's notice", [] { return g_noticed; },
                               {.ms = 20000, .between = qrwtest::HandleMessages}),
              "");
    ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0) << "the upload thread's end";
    CloseHandle(thread);
    ASSERT_NE(g_job, nullptr);
    EXPECT_EQ(g_result, FALSE);
    // Set after a failed upload too: it tells that the job ended, while the result travels in
    // lParam.
    EXPECT_EQ(g_job->bDone, 1);
    EXPECT_STREQ(g_job->szRemoteName, "up.bin");
    FreeFtpUploadJob(g_job);
    DestroyWindow(hWnd);
}
