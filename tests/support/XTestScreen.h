#pragma once

#include "tests/support/TempFolder.h"
#include "tests/support/XServerShot.h"

#include <functional>
#include <optional>
#include <string>

// The X programs a screen test needs besides Xvfb.
struct XTools {
    bool screenshots = true; // xwd, to read the screen back
    bool pointer = false;    // xdotool, for real X input
};

// How long WaitForShot looks and what runs before each screenshot.
struct ShotWait {
    bool pump = false;                    // the calling thread's messages handled, where its window is drawn
    std::function<void()> step = nullptr; // then this: the caller's clock, say
    int seconds = 5;
    std::string what = "the screen waited for"; // its name in the failure
};

// The real X screen a screen test draws on: Xvfb and the tools it needs found on PATH, a
// private server with DISPLAY and SDL's video driver pointed at it while the object lives,
// screenshots of it and X input on it.
class XTestScreen {
public:
    explicit XTestScreen(XTools tools = {});
    XTestScreen(const XTestScreen&) = delete;
    XTestScreen& operator=(const XTestScreen&) = delete;

    // Why a screen test cannot run on this machine (a program not installed), or empty.
    const std::string& Missing() const { return m_missing; }
    // Starts the server with a black screen of width x height; true once it answers.
    bool Start(int width, int height);
    // ":<number>".
    const std::string& Display() const { return m_server.Display(); }
    // The server itself, to hold it still or end it.
    XServer& Server() { return m_server; }
    // A screenshot now; nothing when xwd gives no readable one.
    std::optional<XScreenshot> Shot();
    // The X server maps and draws a window in its own time: takes screenshots, every 100 ms
    // for about wait.seconds, until `shown` holds for one, and hands that one back. Nothing
    // when `shown` never held within the bound (a screenshot xwd could not read counts as
    // one on which it did not): the caller fails with Failure(), which names what never came
    // (qrwtest::WaitFor).
    std::optional<XScreenshot> WaitForShot(const std::function<bool(const XScreenshot&)>& shown,
                                           const ShotWait& wait = {});
    // The last screenshot a WaitForShot saw without `shown` holding: what the screen showed
    // instead, for the failure's message or picture.
    const std::optional<XScreenshot>& LastMiss() const { return m_last; }
    // Why the last WaitForShot handed back nothing; empty after one that held.
    const std::string& Failure() const { return m_failure; }
    // WaitForShot until the pixel at (x, y) comes within `tolerance` of rgb in each channel:
    // empty then, else what the last screenshot showed there.
    std::string WaitForColour(int x, int y, const std::array<int, 3>& rgb, int tolerance, const ShotWait& wait = {});
    // Runs xdotool with the space-separated commands ("mousemove 10 20 click 1") on this
    // screen; true when it succeeded.
    bool Xdotool(const std::string& commands) const;

private:
    std::string m_xvfb;
    std::string m_xwd;
    std::string m_xdotool;
    std::string m_missing;
    qrwtest::TempFolder m_folder{"xscreen"};
    XServer m_server;
    std::optional<XScreenshot> m_last;
    std::string m_failure;
    std::optional<EnvironmentValue> m_display;
    std::optional<EnvironmentValue> m_driver;
};
