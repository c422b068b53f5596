// A test program that hangs in the middle of a test: it starts a private X server and a child
// program as the tests start theirs, says so on standard output, and waits to be killed (at
// most two minutes).

#include <unistd.h>

#include <cstdio>

#include "tests/support/ChildRun.h"
#include "tests/support/XServerShot.h"

int main()
{
    const std::string xvfb = FindOnPath("Xvfb");
    XServer server;
    if (xvfb.empty() || !server.Start(xvfb, 64, 64)) {
        std::printf("no server\n");
        return 1;
    }
    qrwtest::ChildRun::Options options;
    options.bInput = false;
    qrwtest::ChildRun child({"/bin/sleep", "120"}, options);
    std::printf("server pid=%d child pid=%d\n", static_cast<int>(server.Pid()), child.Pid());
    std::fflush(stdout);
    sleep(120);
    return 0;
}
