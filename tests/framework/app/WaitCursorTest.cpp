#include "tests/framework/app/AppFixture.h"

#include "platform/afx/WinApp.h"
#include "platform/display/Cursor.h"

namespace {

class CursorApp : public CWinApp {
public:
    using CWinApp::CWinApp;
};

// The cursor now, read through SetCursor (which gives the one it replaces).
HCURSOR CurrentCursor()
{
    HCURSOR hCursor = SetCursor(nullptr);
    SetCursor(hCursor);
    return hCursor;
}

} // namespace

// Begins and ends nest; the last end brings the cursor of before back; an end too many
// changes nothing.
TEST_F(AppFixture, WaitCursorNests)
{
    CursorApp app(m_name.c_str());
    HCURSOR hHand = LoadCursorA(nullptr, IDC_HAND), hWait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(hWait, nullptr);
    SetCursor(hHand);
    app.BeginWaitCursor();
    app.BeginWaitCursor();
    EXPECT_EQ(CurrentCursor(), hWait);
    app.EndWaitCursor();
    EXPECT_EQ(CurrentCursor(), hWait);
    app.EndWaitCursor();
    EXPECT_EQ(CurrentCursor(), hHand);
    app.EndWaitCursor();
    EXPECT_EQ(CurrentCursor(), hHand);
}
