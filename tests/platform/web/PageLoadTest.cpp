// A page's load from the view's side with a stand-in page process in Python that asks for
// more style sheets and images than a page may have: the view fetches only so many of each.

#include <gtest/gtest.h>

#include <string>

#include "platform/web/PageLoad.h"
#include "platform/win/Window.h"
#include "tests/platform/web/PagePeer.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/PlatformWaits.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebServer.h"

namespace {

// Asks for 30 style sheets and 80 images of the page's server and tells how many came, as
// its one link's text.
const char kGreedyLines[] = R"py(url_size = struct.unpack('<I', body[8:12])[0]
base = body[16:16 + url_size].rsplit(b'/', 1)[0]
found = {1: 0, 2: 0}
for kind, count, name in ((1, 30, b'/a.css?'), (2, 80, b'/a.png?')):
    for i in range(count):
        url = base + name + str(i).encode()
        send(4, struct.pack('<II', kind, len(url)) + url)
        answer, data, f = receive()
        found[kind] += struct.unpack('<I', data[:4])[0]
text = ('%d %d' % (found[1], found[2])).encode()
send(5, drawn(w, h, [link(0, 1, 1, len(text))], [], b'u' + text))
time.sleep(60))py";

TEST(PageLoadTest, APageGetsSoManyStyleSheetsAndImagesAndNoMore)
{
    qrwtest::TempFolder folder("pageload");
    qrwtest::TempFolder::Write(folder.File("page.html"), "<p>page</p>");
    qrwtest::TempFolder::Write(folder.File("a.css"), "p {}");
    qrwtest::TempFolder::Write(folder.File("a.png"), "png");
    WebServer server(folder.Path());
    ASSERT_NE(server.Port(), 0);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "PageLoadTestWindow";
    RegisterClassA(&wc);
    const HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    web::PageLoad::Request request;
    request.url = server.Url("/page.html");
    request.program = WritePagePeer(folder, 0, kGreedyLines);
    web::PageLoad load(request, hWnd, WM_APP, 0);
    ASSERT_EQ(qrwtest::WaitFor("the page's result", [&load] { return load.Ready(); },
                               {.ms = 60000, .between = qrwtest::HandleMessages}),
              "");
    const web::PageLoad::Result result = load.Take();
    ASSERT_EQ(result.kind, web::PageLoad::Result::Kind::Drawn);
    ASSERT_EQ(result.links.links.size(), 1u);
    EXPECT_EQ(result.links.links[0].text, "16 64") << "style sheets and images fetched";
    DestroyWindow(hWnd);
}

} // namespace
