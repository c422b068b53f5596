#!/usr/bin/env python3
"""scripts/play on a busy machine: with the default ports 8080 (web content) and 22378 (game
server) taken, the run comes up on free ports that it prints, the client enters the table at
that server and fetches its pages from that web server (nothing reaches 8080), the build takes
the jobs of CMAKE_BUILD_PARALLEL_LEVEL, and closing the client ends the run and frees its ports."""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time

ROOT = sys.argv[1]
LOGS = os.path.join(ROOT, "build", "play-logs")
BOUND_S = 90


def fail(message):
    print("FAIL: " + message)
    for name in ("gameserver.log", "lobby.log", "web.log"):
        path = os.path.join(LOGS, name)
        if os.path.exists(path):
            print("== " + name)
            print(open(path, "rb").read().decode("gbk", "replace")[-4000:])
    sys.exit(1)


def hold(port):
    """Listens on the port when it is free; either way it is taken for the run."""
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        s.listen(8)
        s.setblocking(False)
        return s
    except OSError:
        s.close()
        return None


def port_free(port):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        return True
    except OSError:
        return False
    finally:
        s.close()


def wait_for(what, found):
    """Waits (bounded) until found() gives a true value, and returns it."""
    deadline = time.monotonic() + BOUND_S
    while time.monotonic() < deadline:
        value = found()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def log_match(name, pattern):
    path = os.path.join(LOGS, name)
    if not os.path.exists(path):
        return None
    return re.search(pattern, open(path, "rb").read().decode("gbk", "replace"), re.M)


def main():
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        print("Xvfb is not installed (Debian package xvfb): skipped")
        return 0
    held = [s for s in (hold(8080), hold(22378)) if s]
    read_end, write_end = os.pipe()
    x = subprocess.Popen([xvfb, "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                          "-noreset"],
                         pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    display = os.read(read_end, 16).decode().strip()
    os.close(read_end)
    play = None
    try:
        if not display:
            fail("Xvfb gave no display")
        env = dict(os.environ, DISPLAY=":" + display, CMAKE_BUILD_PARALLEL_LEVEL="2")
        play = subprocess.Popen([os.path.join(ROOT, "scripts", "play")], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, start_new_session=True)
        out = []
        ports = None
        for raw in play.stdout:
            line = raw.decode("utf-8", "replace")
            out.append(line)
            ports = re.match(r"play: ports: game server (\d+), web content (\d+)", line) or ports
            if "starting the lobby" in line or "play: the game server did not start" in line:
                break
        text = "".join(out)
        if not ports:
            fail("no ports printed:\n" + text)
        server_port, web_port = int(ports.group(1)), int(ports.group(2))
        if server_port == 22378 or web_port == 8080:
            fail("a taken default port was used:\n" + text)
        if "22378 is taken" not in text or "8080 is taken" not in text:
            fail("the taken ports were not named:\n" + text)
        if "2 jobs" not in text:
            fail("CMAKE_BUILD_PARALLEL_LEVEL was not honoured:\n" + text)
        if not re.search(r"gameserver listening port=%d " % server_port, text):
            fail("the game server is not on the printed port:\n" + text)
        # The client at the table of that server, its pages from that web server.
        wait_for("the player entering", lambda: log_match("gameserver.log", r"^entered uid=\d+ .*watcher=0"))
        wait_for("the advert page fetched", lambda: log_match("web.log", r'"GET /advert/window/22378/pq\.htm'))
        for s in held:
            try:
                s.accept()[0].close()
                fail("something connected to a taken default port %d" % s.getsockname()[1])
            except BlockingIOError:
                pass
        launch = wait_for("the client's launch", lambda: log_match("lobby.log", r"^launch uid=\d+ .* pid=(\d+)"))
        os.kill(int(launch.group(1)), signal.SIGTERM)
        try:
            rest = play.communicate(timeout=BOUND_S)[0].decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            fail("the run did not end with its client")
        if play.returncode != 0:
            fail("the run ended with %d:\n%s" % (play.returncode, text + rest))
        for port in (server_port, web_port):
            wait_for("port %d to be free again" % port, lambda: port_free(port))
        print("PASS: ports %d and %d" % (server_port, web_port))
        return 0
    finally:
        if play and play.poll() is None:
            os.killpg(play.pid, signal.SIGKILL)
            play.wait()
        x.terminate()
        x.wait()
        for s in held:
            s.close()


if __name__ == "__main__":
    sys.exit(main())
