// The URL commands of the advert browser, with a recording opener and pages served by
// Python's http.server; the host list names the server's loopback host.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/protocol/HallRecords.h"
#include "framework/web/AdvertHtmlCtrl.h"
#include "framework/web/UrlFilter.h"
#include "platform/win/Thread.h"
#include "tests/framework/web/WhitelistFile.h"
#include "tests/support/PageWait.h"
#include "tests/support/WebServer.h"

namespace {

// Feeds addresses to CUrlCommand and CAdvertHtmlCtrl and checks which calls reach the opener and
// which page the control ends on. The fixture serves two small pages, lists their host and port
// and turns the filter on. Commands with the lxfold and lxfnew schemes are only posted at first
// and run when Pump dispatches the message, so the tests look at the calls before and after it.
// The lxfapp commands reach the opener during Handle itself.
const uint8_t kKey[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};

// Keeps every recorded call as one line of text, so that a single comparison covers the order, the
// address and the sign flag.
struct RecordingOpener : IUrlOpener {
    std::vector<std::string> calls;
    BOOL offline = FALSE;
    void OpenWebPage(LPCSTR url, BOOL sign) override
    {
        calls.push_back("open " + std::string(url) + (sign ? " signed" : ""));
    }
    std::string MakeSignedUrl(LPCSTR url, BOOL sign) override
    {
        calls.push_back("sign " + std::string(url) + (sign ? " signed" : ""));
        // The added query makes signing visible in the control's location, which proves that it
        // navigated to the returned address and not to the one it passed in.
        return sign ? AppendQuery(url, "sign=s") : std::string(url);
    }
    BOOL PostToHallFrame(UINT message, WPARAM wParam, LPARAM) override
    {
        // The message is logged as its distance from WM_APP: WM_APP + 1775 with user 4711 becomes
        // "hall 1775 4711".
        calls.push_back("hall " + std::to_string(message - WM_APP) + " " + std::to_string(wParam));
        return TRUE;
    }
    int GetUserID() const override { return 4711; }
    BOOL IsOfflineTest() const override { return offline; }
};

class UrlCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = "/tmp/qrw-cmd-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal.
        m_dir = mkdtemp(pattern.data());
        std::filesystem::create_directory(m_dir + "/web");
        std::ofstream(m_dir + "/web/page.html") << "<html><body>page</body></html>";
        std::ofstream(m_dir + "/web/next.html") << "<html><body>next</body></html>";
        m_server = std::make_unique<WebServer>(m_dir + "/web");
        ASSERT_NE(m_server->Port(), 0);
        // The port is known only once the server runs, so the list can be written only after that.
        m_host = "127.0.0.1:" + std::to_string(m_server->Port());
        WriteList({m_host});
        m_ctrl.SetWhitelistPath((m_dir + "/domain.dat").c_str());
        m_ctrl.m_bFilter = 1;
        ASSERT_TRUE(m_ctrl.Create(&m_opener));
        m_ctrl.SetViewSize(100, 50);
    }
    void TearDown() override
    {
        // The server is stopped before the folder it serves is deleted.
        m_server.reset();
        std::filesystem::remove_all(m_dir);
    }
    void WriteList(const std::vector<std::string>& hosts)
    {
        // The key is written beside the list and must be the one the list is written with, or the
        // filter cannot read any host.
        WriteWhitelistKey(m_dir, kKey);
        WriteWhitelistHosts(m_dir + "/domain.dat", kKey, hosts);
    }
    // Runs what was posted to this thread's windows.
    void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    std::string Url(const std::string& path) const { return m_server->Url(path); }

    std::string m_dir;
    std::string m_host;
    std::unique_ptr<WebServer> m_server;
    // Declared before m_ctrl so that it outlives it: members are destroyed in reverse order, and
    // the control has been given its address.
    RecordingOpener m_opener;
    CAdvertHtmlCtrl m_ctrl;
};

TEST_F(UrlCommandTest, SchemesAndHttpForm)
{
    struct Case {
        const char* address;
        BOOL oldS, newS, blank, http, app;
        const char* httpForm;
    };
    // Schemes match in any case, but the blank page only as a whole address, so "about:blank#x" is
    // not blank. The HTTP form replaces what stands before the first colon and keeps the rest:
    // "lxfnew:a.b/x?q=1" becomes "http:a.b/x?q=1". Without a colon only "http" remains.
    const Case cases[] = {
        {"lxfold://a.b/x", 1, 0, 0, 0, 0, "http://a.b/x"},
        {"LXFOLD://a.b/x", 1, 0, 0, 0, 0, "http://a.b/x"},
        {"lxfnew:a.b/x?q=1", 0, 1, 0, 0, 0, "http:a.b/x?q=1"},
        {"About:Blank", 0, 0, 1, 0, 0, "http:Blank"},
        {"about:blank#x", 0, 0, 0, 0, 0, "http:blank#x"},
        {"HTTP://a.b/", 0, 0, 0, 1, 0, "http://a.b/"},
        {"lxfApp://memberclose/", 0, 0, 0, 0, 1, "http://memberclose/"},
        {"no-colon", 0, 0, 0, 0, 0, "http"},
        {"", 0, 0, 0, 0, 0, "http"},
    };
    for (const Case& c : cases) {
        CUrlCommand command(&m_ctrl, c.address);
        EXPECT_EQ(command.IsOldScheme(), c.oldS) << c.address;
        EXPECT_EQ(command.IsNewScheme(), c.newS) << c.address;
        EXPECT_EQ(command.IsBlank(), c.blank) << c.address;
        EXPECT_EQ(command.IsHttp(), c.http) << c.address;
        EXPECT_EQ(command.IsAppScheme(), c.app) << c.address;
        EXPECT_EQ(command.ToHttpUrl(), c.httpForm) << c.address;
    }
}

TEST_F(UrlCommandTest, HandleTable)
{
    // A listed page has to be showing first, because app commands are obeyed only from such a
    // page.
    m_ctrl.Navigate2(Url("/page.html").c_str());
    ASSERT_TRUE(WaitForPage(m_ctrl));
    ASSERT_EQ(m_ctrl.GetLocationURL(), Url("/page.html"));
    const std::string served = m_host + "/next.html";
    struct Case {
        std::string address;
        int result;
        std::vector<std::string> calls;
    };
    // Result 1 means the command was taken, even when it makes no call, as with memberclose; 0
    // leaves the address to the normal navigation.
    const std::vector<Case> cases = {
        // Posted: nothing happens until the message loop runs the command.
        {"LXFOLD://" + served, 1, {}},
        {"lxfnew://" + served + "?a=1", 1, {}},
        {"lxfapp://changeclothing/", 1, {"hall 1775 4711"}},
        {"LXFAPP://BecomeMember/", 1, {"hall 1776 4711"}},
        {"lxfapp://memberclose/", 1, {}},
        {"lxfapp://changeclothing", 0, {}}, // without the final slash: on to the filter
        {"lxfapp://other/", 0, {}},
        {"http://" + served, 0, {}},
        {"about:blank", 0, {}},
    };
    // Nothing pumps the queue in this loop, so the posted commands never run and cannot add calls
    // to a later case.
    for (const Case& c : cases) {
        m_opener.calls.clear();
        CUrlCommand command(&m_ctrl, c.address.c_str());
        EXPECT_EQ(command.Handle(), c.result) << c.address;
        EXPECT_EQ(m_opener.calls, c.calls) << c.address;
    }
}

TEST_F(UrlCommandTest, PostedCommandsOpenTheirHttpFormThroughTheFilter)
{
    m_ctrl.Navigate2(Url("/page.html").c_str());
    ASSERT_TRUE(WaitForPage(m_ctrl));
    ASSERT_EQ(m_ctrl.GetLocationURL(), Url("/page.html"));
    struct Case {
        std::string address;
        BOOL offline;
        std::vector<std::string> calls;
        std::string location;
    };
    // Offline drops the signing but still opens the address. An lxfnew command leaves the control
    // on its page, while lxfold moves it.
    const std::vector<Case> cases = {
        // In the control itself, signed: the signed address is what it shows.
        {"LXFOLD://" + m_host + "/next.html",
         FALSE,
         {"sign http://" + m_host + "/next.html signed"},
         Url("/next.html?sign=s")},
        {"lxfold://" + m_host + "/page.html", TRUE, {"sign http://" + m_host + "/page.html"}, Url("/page.html")},
        // Outside the game, the query kept; the sign is the opener's business.
        {"lxfnew://" + m_host + "/next.html?a=1",
         FALSE,
         {"open http://" + m_host + "/next.html?a=1 signed"},
         Url("/page.html")},
        {"lxfnew://" + m_host + "/next.html", TRUE, {"open http://" + m_host + "/next.html"}, Url("/page.html")},
        // A host off the list is neither signed nor opened.
        {"lxfold://evil.example/x", FALSE, {}, Url("/page.html")},
        {"lxfnew://evil.example/x", FALSE, {}, Url("/page.html")},
    };
    for (const Case& c : cases) {
        // Returns to the start page, since an lxfold case before may have moved the control
        // elsewhere.
        m_ctrl.Navigate2(Url("/page.html").c_str());
        ASSERT_TRUE(WaitForPage(m_ctrl));
        m_opener.calls.clear();
        m_opener.offline = c.offline;
        // As a page link would: the navigation is cancelled and the command runs later.
        m_ctrl.Navigate2(c.address.c_str());
        EXPECT_EQ(m_ctrl.GetLocationURL(), Url("/page.html")) << c.address;
        EXPECT_TRUE(m_opener.calls.empty()) << c.address;
        Pump();
        // The command that just ran may have started a load, so the location is final only after
        // this wait.
        ASSERT_TRUE(WaitForPage(m_ctrl));
        EXPECT_EQ(m_opener.calls, c.calls) << c.address;
        EXPECT_EQ(m_ctrl.GetLocationURL(), c.location) << c.address;
    }
}

TEST_F(UrlCommandTest, AppCommandsOnlyFromListedPagesAndTheFilterGuardsTheRest)
{
    // A page of an unlisted host (loaded with the filter off) gives no commands.
    m_ctrl.m_bFilter = 0;
    m_ctrl.Navigate2(("http://localhost:" + std::to_string(m_server->Port()) + "/page.html").c_str());
    ASSERT_TRUE(WaitForPage(m_ctrl));
    m_ctrl.m_bFilter = 1;
    // Makes sure that a page did load; with an empty location the missing calls below would prove
    // nothing about its host.
    ASSERT_FALSE(m_ctrl.GetLocationURL().empty());
    CUrlCommand command(&m_ctrl, "lxfapp://changeclothing/");
    // The command is still taken, so it does not go on as a navigation, but the opener hears
    // nothing.
    EXPECT_EQ(command.Handle(), 1);
    EXPECT_TRUE(m_opener.calls.empty());

    // Plain navigations meet the host filter.
    m_ctrl.Navigate2(Url("/page.html").c_str());
    ASSERT_TRUE(WaitForPage(m_ctrl));
    EXPECT_EQ(m_ctrl.GetLocationURL(), Url("/page.html"));
    m_ctrl.Navigate2("http://evil.example/x");
    ASSERT_TRUE(WaitForPage(m_ctrl));
    // An unknown app command goes on to the filter, which refuses it because "lxfapp:" is not on
    // this list. The location check below covers this address and the one before.
    m_ctrl.Navigate2("lxfapp://other/");
    ASSERT_TRUE(WaitForPage(m_ctrl));
    EXPECT_EQ(m_ctrl.GetLocationURL(), Url("/page.html"));
}

TEST_F(UrlCommandTest, PendingCommandsDieWithTheControl)
{
    // A control of its own, and not the fixture's, so that it can be destroyed while its command
    // is still waiting.
    auto pCtrl = std::make_unique<CAdvertHtmlCtrl>();
    ASSERT_TRUE(pCtrl->Create(&m_opener));
    pCtrl->PostUrlCommand(std::make_unique<CUrlCommand>(pCtrl.get(), "lxfnew://a.b/"));
    pCtrl.reset(); // the command is freed here (the leak checker watches); its message is lost
    // The opener is still alive, so a command that ran after its control was gone would show up in
    // the calls.
    Pump();
    EXPECT_TRUE(m_opener.calls.empty());
}

} // namespace
