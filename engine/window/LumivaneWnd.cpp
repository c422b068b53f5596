#include "engine/window/LumivaneWnd.h"

#include "engine/modules/music/MusicModule.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/InputModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/WindowObject.h"
#include "engine/util/EngineLog.h"
#include "platform/display/DisplayWindows.h"
#include "platform/display/Input.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr const char* kWindowClass = "LumivaneWnd";

std::atomic<UINT_PTR> g_nextFrameTimerId{LUMIVANE_FIRST_TIMER_ID};

LONG PointX(LPARAM lParam) { return static_cast<SHORT>(LOWORD(lParam)); }
LONG PointY(LPARAM lParam) { return static_cast<SHORT>(HIWORD(lParam)); }

} // namespace

CLumivaneWnd::CLumivaneWnd() = default;

CLumivaneWnd::~CLumivaneWnd()
{
    m_core.SetPostListener(nullptr);
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
}

//---- Engine window ----

BOOL CLumivaneWnd::Create(LPCSTR windowName, DWORD style, DWORD exStyle, const RECT& rect, HWND parent)
{
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = StaticWindowProc;
        wc.lpszClassName = kWindowClass;
        return RegisterClassA(&wc) != 0;
    }();
    if (!registered || m_hWnd)
        return FALSE;
    HWND hwnd = CreateWindowExA(exStyle, kWindowClass, windowName, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, nullptr, nullptr, this);
    return hwnd ? TRUE : FALSE;
}

UINT_PTR CLumivaneWnd::Init(WindowObject* root, std::unique_ptr<ResourceModule> resources)
{
    if (!resources)
        resources = std::make_unique<ResourceModule>();
    m_core.Initialize(m_hWnd);
    m_core.LoadModule(std::move(resources), TRUE, TRUE);
    m_core.LoadModule(std::make_unique<ObjectModule>(), TRUE, FALSE);
    m_core.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE);
    if (m_core.LoadModule(std::make_unique<MusicModule>(), TRUE, FALSE) != LUMIVANE_RETURN_OK)
        WriteRunLog("%s", "MusicModule did not load: the engine runs without sound");
    m_core.LoadModule(std::make_unique<InputModule>(), TRUE, TRUE);

    auto* paint = dynamic_cast<PaintModule*>(m_core.FindModule(MODULE_ID_PAINT));
    auto* objects = dynamic_cast<ObjectModule*>(m_core.FindModule(MODULE_ID_OBJECT));
    if (paint && objects) {
        paint->SetSize(m_nWidth, m_nHeight);
        objects->SetViewCentre(m_nWidth / 2, m_nHeight / 2);
        objects->SetViewSize(m_nWidth, m_nHeight);
        // Nothing is on screen before the first frame: the scene's own redraws while it is
        // made wait for that one.
        objects->HoldRedraws(true);
        if (root) {
            m_pRoot = root;
            objects->AddObject(root, nullptr);
            root->Layout();
        }
        objects->HoldRedraws(false);
        objects->RedrawAll();
        InvalidateDirty();
    }

    // Work posted from outside a frame (a socket's or another window's handler) must not wait
    // for a slowed frame.
    m_core.SetPostListener([this] { NoteActivity(); });
    m_nFrameTimerId = g_nextFrameTimerId.fetch_add(1);
    return SetTimer(m_hWnd, m_nFrameTimerId, LUMIVANE_FRAME_PERIOD, TimerProc);
}

void CLumivaneWnd::OnResize()
{
    if (auto* paint = dynamic_cast<PaintModule*>(m_core.FindModule(MODULE_ID_PAINT)))
        paint->SetSize(m_nWidth, m_nHeight);
    if (auto* objects = dynamic_cast<ObjectModule*>(m_core.FindModule(MODULE_ID_OBJECT))) {
        objects->SetViewCentre(m_nWidth / 2, m_nHeight / 2);
        objects->SetViewSize(m_nWidth, m_nHeight);
        if (m_pRoot)
            m_pRoot->Layout();
        objects->RedrawAll();
    }
    InvalidateDirty();
}

void CLumivaneWnd::RunFrame()
{
    m_core.RunFrame();
    InvalidateDirty();
    CountQuietFrame();
}

void CLumivaneWnd::NoteActivity()
{
    m_bActivity = true;
    UseFastFrames();
}

void CLumivaneWnd::UseFastFrames()
{
    m_nQuietFrames = 0;
    if (m_bQuiet)
        SetFramePeriod(LUMIVANE_FRAME_PERIOD);
}

void CLumivaneWnd::CountQuietFrame()
{
    // A frame with activity is not quiet whatever the engine holds: the walk is spared.
    const UINT untilWork = m_bActivity || m_bPaintPosted ? 0 : MsUntilFrameWork();
    if (untilWork == 0) {
        m_bActivity = false;
        UseFastFrames();
        return;
    }
    if (m_nQuietFrames < LUMIVANE_QUIET_AFTER_FRAMES && ++m_nQuietFrames < LUMIVANE_QUIET_AFTER_FRAMES)
        return;
    // The next frame comes when a step falls due, or at the quiet period.
    SetFramePeriod(std::max(LUMIVANE_FRAME_PERIOD, untilWork));
}

UINT CLumivaneWnd::MsUntilFrameWork()
{
    // A module's ring waits for its own update (the input module's comes every 100 ms): a
    // record's answer held there must not wait quiet frames as well.
    if (m_core.HasUndeliveredMessages())
        return 0;
    auto* objects = dynamic_cast<ObjectModule*>(m_core.FindModule(MODULE_ID_OBJECT));
    return objects ? objects->MsUntilWork(m_core.Now(), LUMIVANE_QUIET_FRAME_PERIOD) : LUMIVANE_QUIET_FRAME_PERIOD;
}

void CLumivaneWnd::SetFramePeriod(UINT period)
{
    if (period == m_nFramePeriod || m_nFrameTimerId == 0 || !m_hWnd ||
        !SetTimer(m_hWnd, m_nFrameTimerId, period, TimerProc))
        return;
    m_nFramePeriod = period;
    m_bQuiet = period != LUMIVANE_FRAME_PERIOD;
}

//---- Handles and timer ----

CLumivaneWnd* CLumivaneWnd::FromHandle(HWND hwnd)
{
    return reinterpret_cast<CLumivaneWnd*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void CALLBACK CLumivaneWnd::TimerProc(HWND hwnd, UINT, UINT_PTR, DWORD)
{
    if (CLumivaneWnd* window = FromHandle(hwnd))
        window->RunFrame();
}

LRESULT CALLBACK CLumivaneWnd::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* window = static_cast<CLumivaneWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        window->m_hWnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    CLumivaneWnd* window = FromHandle(hwnd);
    if (!window)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // A timer of the window's own (the frame window's hall watch each second) is activity
    // only when its handler left work for the frames (and did not destroy the window); every
    // other message is.
    const bool timer = message == WM_TIMER;
    if (!timer)
        window->NoteActivity();
    const LRESULT result = window->WindowProc(message, wParam, lParam);
    if (timer && FromHandle(hwnd) == window && window->HasFrameWork())
        window->NoteActivity();
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        window->m_hWnd = nullptr;
    }
    return result;
}

//---- Message map ----

LRESULT CLumivaneWnd::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CLumivaneWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return Default(message, wParam, lParam);
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return Default(message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1; // the back buffer covers the whole client area
    case WM_COPYDATA:
        if (m_pRoot)
            m_pRoot->OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return Default(message, wParam, lParam);
    default:
        break;
    }
    if (InputModule* input = FindInput()) {
        LRESULT result = 0;
        if (RouteInput(*input, message, wParam, lParam, &result))
            return result;
    }
    return Default(message, wParam, lParam);
}

bool CLumivaneWnd::RouteInput(InputModule& input, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const LONG x = PointX(lParam);
    const LONG y = PointY(lParam);
    const DWORD keyFlags = static_cast<DWORD>(wParam);
    const DWORD repeat = LOWORD(lParam);
    const DWORD messageFlags = HIWORD(lParam);
    switch (message) {
    case WM_SETCURSOR:
        input.UpdateCursor();
        *result = FALSE;
        return true;
    case WM_MOUSEMOVE:
        input.OnMouseMove(x, y, keyFlags);
        return true;
    case WM_LBUTTONDOWN:
        SetFocus(m_hWnd);
        SetCapture(m_hWnd);
        input.OnLButtonDown(x, y, keyFlags);
        return true;
    case WM_LBUTTONUP:
        ReleaseCapture();
        input.OnLButtonUp(x, y, keyFlags);
        return true;
    case WM_LBUTTONDBLCLK:
        input.OnLButtonDblClk(x, y, keyFlags);
        return true;
    case WM_RBUTTONDOWN:
        SetCapture(m_hWnd);
        input.OnRButtonDown(x, y, keyFlags);
        return true;
    case WM_RBUTTONUP:
        ReleaseCapture();
        input.OnRButtonUp(x, y, keyFlags);
        return true;
    case WM_MBUTTONDOWN:
        input.OnMButtonDown(x, y, keyFlags);
        return true;
    case WM_MBUTTONUP:
        input.OnMButtonUp(x, y, keyFlags);
        return true;
    case WM_MOUSEWHEEL: {
        // The wheel's point is in screen coordinates, unlike the other mouse messages.
        POINT point{x, y};
        ScreenToClient(m_hWnd, &point);
        *result = input.OnMouseWheel(point.x, point.y, HIWORD(wParam), LOWORD(wParam));
        return true;
    }
    case WM_KEYDOWN:
        input.OnKeyDown(static_cast<DWORD>(wParam), repeat, messageFlags);
        return true;
    case WM_KEYUP:
        input.OnKeyUp(static_cast<DWORD>(wParam), repeat, messageFlags);
        return true;
    case WM_CHAR:
        input.OnChar(static_cast<DWORD>(wParam), repeat, messageFlags);
        return true;
    case WM_KILLFOCUS:
        input.OnKillFocus();
        *result = Default(message, wParam, lParam);
        return true;
    default:
        return false;
    }
}

InputModule* CLumivaneWnd::FindInput() { return dynamic_cast<InputModule*>(m_core.FindModule(MODULE_ID_INPUT)); }

void CLumivaneWnd::OnPaint()
{
    m_bPaintPosted = false;
    auto* painter = dynamic_cast<GdiPaintModule*>(m_core.FindModule(MODULE_ID_PAINT));
    if (!painter || painter->GetScreenDepth() != 32)
        return;
    const std::vector<RECT> rects = painter->TakeInvalidRects();
    const int32_t width = painter->GetWidth();
    const int32_t height = painter->GetHeight();
    if (rects.empty() || width <= 0 || height <= 0)
        return;
    // A frame that covers the surface goes to the screen without a copy: the painter draws
    // on in the buffer that the screen gives back.
    const int count = static_cast<int>(rects.size());
    BOOL presented;
    if (painter->CoversSurface(rects.data(), count)) {
        presented = DisplayHandOver(m_hWnd, painter->OutputBuffer(), width, height);
        painter->RecycleOutput();
    } else {
        presented = DisplayPresent(m_hWnd, painter->GetBitmapBits(), width, height, width * 4, rects.data(), count);
    }
    if (presented)
        OnPresented();
}

void CLumivaneWnd::OnSize(UINT type, int cx, int cy)
{
    Default(WM_SIZE, type, MAKELPARAM(cx, cy));
    if (cx == 0 || cy == 0 || (cx == m_nWidth && cy == m_nHeight))
        return;
    m_nWidth = cx;
    m_nHeight = cy;
    OnResize();
}

void CLumivaneWnd::OnDestroy()
{
    m_core.SetPostListener(nullptr);
    m_core.UnloadAllModules();
    m_pRoot = nullptr;
    m_bQuiet = false; // no message after this starts the timer again
    m_nFramePeriod = LUMIVANE_FRAME_PERIOD;
    KillTimer(m_hWnd, m_nFrameTimerId);
}

void CLumivaneWnd::InvalidateDirty()
{
    auto* painter = dynamic_cast<GdiPaintModule*>(m_core.FindModule(MODULE_ID_PAINT));
    if (m_bPaintPosted || !m_hWnd || !painter || painter->GetInvalidRects().empty())
        return;
    m_bPaintPosted = PostMessageA(m_hWnd, WM_PAINT, 0, 0) != FALSE;
}
