/*
 * Drives MessageBoxA down its two routes: with no form installed, it records the box and answers
 * with the default button; with a form installed, the form supplies the answer and nothing is
 * recorded. The record list and the form outlive a single call, so each test has to leave both
 * clean for the next.
 */
#include <gtest/gtest.h>

#include "platform/win/Windows.h"

TEST(MessageBox, HeadlessRecordsAndAnswersTheDefaultButton)
{
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first
    };
    // Empties the list first, since boxes recorded earlier would shift the indexes checked below.
    TakeRecordedMessageBoxes();
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxA(nullptr, "文本", "标题", c.type), c.answer) << std::hex << c.type;
    std::vector<RecordedMessageBox> boxes = TakeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    EXPECT_EQ(boxes[0].text, "文本"); // GBK bytes as given
    EXPECT_EQ(boxes[0].caption, "标题");
    EXPECT_EQ(boxes[3].type, MB_OKCANCEL | MB_DEFBUTTON2);
    EXPECT_EQ(boxes[3].answer, IDCANCEL);
    EXPECT_TRUE(TakeRecordedMessageBoxes().empty());

    // Null pointers are accepted: the text becomes empty and the caption becomes "Error".
    MessageBoxA(nullptr, nullptr, nullptr, MB_OK);
    boxes = TakeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "");
    EXPECT_EQ(boxes[0].caption, "Error");
}

TEST(MessageBox, InstalledFormShowsTheBoxInstead)
{
    std::string seen;
    // The form captures seen by reference, so it must be taken out again before this test returns.
    MessageBoxForm previous = SetMessageBoxForm([&](HWND, LPCSTR text, LPCSTR, UINT) {
        seen = text;
        return IDNO;
    });
    EXPECT_FALSE(previous);
    EXPECT_EQ(MessageBoxA(nullptr, "question", "q", MB_YESNO), IDNO);
    EXPECT_EQ(seen, "question");
    EXPECT_TRUE(TakeRecordedMessageBoxes().empty());
    EXPECT_TRUE(SetMessageBoxForm(nullptr)); // gives the installed form back
    EXPECT_EQ(MessageBoxA(nullptr, "again", "q", MB_YESNO), IDYES);
    EXPECT_EQ(TakeRecordedMessageBoxes().size(), 1u);
}
