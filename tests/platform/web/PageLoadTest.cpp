// A page's load from the view's side with a stand-in page process in Python that asks for
// more style sheets and images than a page may have: the view fetches only so many of each.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/web/PageLoad.h"
#include "platform/win/Clock.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebServer.h"

namespace {

// Asks for 30 style sheets and 80 images of the page's server and tells how many came, as
// its one link's text.
const char kGreedyPage[] = R"py(#!/usr/bin/env python3
import socket, struct
s = socket.socket(fileno=3)
def exact(n):
    b = b''
    while len(b) < n:
        c = s.recv(n - len(b))
        if not c:
            raise SystemExit(0)
        b += c
    return b
def receive():
    kind, size = struct.unpack('<II', exact(8))
    return kind, exact(size)
kind, body = receive()
w, h, url_size, page_size = struct.unpack('<iiII', body[:16])
base = body[16:16 + url_size].rsplit(b'/', 1)[0]
found = {1: 0, 2: 0}
for kind, count, name in ((1, 30, b'/a.css?'), (2, 80, b'/a.png?')):
    for i in range(count):
        url = base + name + str(i).encode()
        s.sendall(struct.pack('<IIII', 4, 8 + len(url), kind, len(url)) + url)
        answer, data = receive()
        found[kind] += struct.unpack('<I', data[:4])[0]
text = ('%d %d' % (found[1], found[2])).encode()
links = struct.pack('<5I', 0, 1, 1, len(text), 0)
s.sendall(struct.pack('<II', 5, 24 + 20 + 1 + len(text)) + struct.pack('<iiIIII', w, h, 1, 0, 1 + len(text), 0) + links + b'u' + text)
import time
time.sleep(60)
)py";

TEST(PageLoadTest, APageGetsSoManyStyleSheetsAndImagesAndNoMore)
{
    qrwtest::TempFolder folder("pageload");
    qrwtest::TempFolder::Write(folder.File("page.html"), "<p>page</p>");
    qrwtest::TempFolder::Write(folder.File("a.css"), "p {}");
    qrwtest::TempFolder::Write(folder.File("a.png"), "png");
    qrwtest::TempFolder::Write(folder.File("greedy.py"), kGreedyPage);
    chmod(folder.File("greedy.py").c_str(), 0700);
    WebServer server(folder.Path());
    ASSERT_NE(server.Port(), 0);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "PageLoadTestWindow";
    RegisterClassA(&wc);
    const HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    web::PageLoad::Request request;
    request.url = server.Url("/page.html");
    request.program = folder.File("greedy.py");
    web::PageLoad load(request, hWnd, WM_APP, 0);
    const ULONGLONG deadline = GetTickCount64() + 60000;
    MSG msg;
    while (!load.Ready() && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    ASSERT_TRUE(load.Ready()) << "no result within a minute";
    const web::PageLoad::Result result = load.Take();
    ASSERT_EQ(result.kind, web::PageLoad::Result::Kind::Drawn);
    ASSERT_EQ(result.links.links.size(), 1u);
    EXPECT_EQ(result.links.links[0].text, "16 64") << "style sheets and images fetched";
    DestroyWindow(hWnd);
}

} // namespace
