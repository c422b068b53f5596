/*
 * Reads the table's screens by colour and run length, and takes the pictures for the gallery's
 * tests. GalleryTest::SetUp starts the screen and then the web content, and OnThisScreen needs
 * both to point a session's client and room at them. Pictures::Take waits for a phase through
 * Await and stores it through Write. The Find functions turn a screenshot into a point that
 * Pictures::Click can press, or give nothing when the part is not there. Their limits hold for
 * screenshots of the size the TableGeometry was made for.
 */
#include "tests/standins/GalleryKit.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tests/standins/ClientFolder.h"
#include "tests/support/PngFile.h"

namespace gallerytest {

namespace fs = std::filesystem;

// An ivory run this long on a row is a card's top edge: a card face's strokes and the hand
// alarm clock's face are narrower.
constexpr int kCardTopRun = 30;

// The numbers follow the field order of TableGeometry: at 1280 wide the middle is 493, the felt
// ends at 985, the hand row is 880 and the buttons lie between 700 and 815. The width alone picks
// the set, so any narrower screen gets the numbers of the 1024x768 table.
TableGeometry GeometryOf(int width, int height)
{
    // The full-screen window's table view at the two sizes the gallery pictures.
    if (width >= 1280)
        return {width, height, 493, 985, 880, 700, 815};
    return {width, height, 379, 760, 700, 530, 620};
}

// The step applies to both axes: with 2 about a quarter of the pixels are looked at, so a caller's
// threshold belongs to its step. It must be above zero or the loops never end.
int Count(const XScreenshot& shot, int left, int top, int right, int bottom, const std::function<bool(const Rgb&)>& is,
          int step)
{
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.Height()); y += step)
        for (int x = std::max(left, 0); x < std::min(right, shot.Width()); x += step)
            n += is(shot.Rgb(x, y));
    return n;
}

std::optional<std::pair<int, int>> FindRun(const XScreenshot& shot, int left, int top, int right, int bottom,
                                           const std::function<bool(const Rgb&)>& face, int least)
{
    std::optional<std::pair<int, int>> found;
    // Starting one below the least length lets a run of exactly `least` win. Only a longer run
    // replaces it later, so of equal runs the topmost, then leftmost, stays.
    int longest = least - 1;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.Height()); ++y)
        for (int x = std::max(left, 0), run = 0; x <= std::min(right, shot.Width()); ++x) {
            // x goes one past the last column so that a run touching the right edge is still
            // closed and measured. The bound is tested first, which keeps Rgb from being asked for
            // that column.
            if (x < std::min(right, shot.Width()) && face(shot.Rgb(x, y))) {
                ++run;
                continue;
            }
            if (run > longest) {
                longest = run;
                // x is the first pixel after the run here: a run over 100 to 139 ends at x = 140
                // with run = 40, which gives the middle 120.
                found = std::pair{x - run / 2, y};
            }
            run = 0;
        }
    return found;
}

// The point is an average over rows, so the rectangle should hold one such face only: two of them
// on different rows would give a point between them.
std::optional<std::pair<int, int>> FindFace(const XScreenshot& shot, int left, int top, int right, int bottom,
                                            const std::function<bool(const Rgb&)>& face, int least, int most)
{
    int rows = 0, sumX = 0, sumY = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.Height()); ++y)
        for (int x = std::max(left, 0), run = 0; x <= std::min(right, shot.Width()); ++x) {
            if (x < std::min(right, shot.Width()) && face(shot.Rgb(x, y))) {
                ++run;
                continue;
            }
            // A run that is too long or too short does not end the row, the search goes on to its
            // right. The first fitting run does, so a row counts once at most.
            if (run >= least && run <= most) {
                ++rows;
                sumX += x - run / 2;
                sumY += y;
                break;
            }
            run = 0;
        }
    // The test on the rows also keeps the division from a zero count.
    return rows >= 5 ? std::optional(std::pair{sumX / rows, sumY / rows}) : std::nullopt;
}

std::optional<std::pair<int, int>> FindStartButton(const XScreenshot& shot, const TableGeometry& g)
{
    // The first row from the middle down with more than 40 orange pixels is its top.
    for (int y = g.height / 2; y < g.height - 60; ++y) {
        int n = 0, sum = 0;
        for (int x = 0; x < g.right; ++x)
            if (Orange(shot.Rgb(x, y))) {
                ++n;
                sum += x;
            }
        // The mean x of the row's orange pixels is the button's middle, and 12 rows down moves the
        // click off the top edge into the face.
        if (n > 40)
            return std::pair{sum / n, y + 12};
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> FindButton(const XScreenshot& shot, const TableGeometry& g,
                                              const std::function<bool(const Rgb&)>& face, int reach)
{
    // The longest run's middle, and halfway down the rows of the face 20 pixels left of it
    // (the caption's strokes break the face at the middle).
    const std::optional<std::pair<int, int>> run =
        FindRun(shot, g.middle - reach, g.buttonTop, g.middle + reach, g.buttonBottom, face, 40);
    if (!run)
        return std::nullopt;
    // The column 20 left of the middle still lies in the run, which is at least 40 long: for 100
    // to 139 the middle is 120 and the column 100. From the run's row the walk goes up and down
    // until the face ends or the button band does.
    int top = run->second, bottom = run->second;
    while (top > g.buttonTop && face(shot.Rgb(run->first - 20, top - 1)))
        --top;
    while (bottom < g.buttonBottom && face(shot.Rgb(run->first - 20, bottom + 1)))
        ++bottom;
    return std::pair{run->first, (top + bottom) / 2};
}

// The point is 6 pixels in from the card's edge and 25 below the hand's top, but never below
// handRow: at 1280 wide a top of 840 gives 865, and one of 870 gives 880.
std::optional<std::pair<int, int>> FindLeftmostCard(const XScreenshot& shot, const TableGeometry& g)
{
    // The hand's top: the first row that crosses a whole card (the rightmost lies whole). A
    // long hand lies in two rows, the highest cards in the upper one, whose top comes first.
    for (int top = g.buttonBottom; top < g.handRow; ++top) {
        if (!FindRun(shot, 60, top, g.right, top + 1, Ivory, kCardTopRun))
            continue;
        // The left edge on the row below the top, above the corner indices and above the
        // alarm clock that stands beside a short hand, whose white face a lower row would
        // take for a card. The click goes below the indices.
        for (int x = 60; x < g.right; ++x)
            if (Ivory(shot.Rgb(x, top + 1)) && Ivory(shot.Rgb(x + 4, top + 1)))
                return std::pair{x + 6, std::min(top + 25, g.handRow)};
        // Only the first row that crosses a whole card is used. Without a left edge just below it
        // the search gives up, since lower rows could take the alarm clock for a card.
        return std::nullopt;
    }
    return std::nullopt;
}

bool ThrownCardsShown(const XScreenshot& shot, const TableGeometry& g)
{
    // Every second pixel that is the corner of an 8-pixel ivory square.
    constexpr int kSide = 8;
    int n = 0;
    for (int y = 60; y + kSide < g.handRow - 140; y += 2)
        for (int x = 0; x + kSide < g.right; x += 2)
            n += Ivory(shot.Rgb(x, y)) && Ivory(shot.Rgb(x + kSide, y)) && Ivory(shot.Rgb(x, y + kSide)) &&
                 Ivory(shot.Rgb(x + kSide, y + kSide));
    // A solid ivory area of 34 by 34 pixels gives 13 x 13 = 169 hits and passes, one of 32 by 32
    // gives 144 and does not. Strokes narrower than the square add few or none.
    return n > 150;
}

// Each column is searched from 85% of the height upwards, so the lowest gold line that passes both
// tests wins. At 1280x1024 the columns are 343 and 490 and the rows run from 870 up to 342.
std::optional<BoxEdge> FindResultBox(const XScreenshot& shot, const TableGeometry& g)
{
    // Left of the view's middle, or of the screen's once a collapsed side column gives the
    // table the whole width.
    for (const int x : {g.middle - 150, g.width / 2 - 150})
        for (int y = g.height * 85 / 100; y > g.height / 3; --y) {
            if (!Gold(shot.Rgb(x, y)))
                continue;
            int left = x, right = x;
            while (left > 0 && Gold(shot.Rgb(left - 1, y)))
                --left;
            while (right + 1 < shot.Width() && Gold(shot.Rgb(right + 1, y)))
                ++right;
            // Its side border runs up from there, a little left of the line's rounded end: a
            // bar's frame (the replay board's) is low.
            int side = 0;
            // Each of the 200 rows above the line counts once, however many gold pixels it has
            // near the left end. Asking for 150 of them allows for gaps in the border.
            for (int up = 1; up <= 200 && y - up >= 0; ++up)
                for (int x = std::max(left - 10, 0); x <= left + 1; ++x)
                    if (Gold(shot.Rgb(x, y - up))) {
                        ++side;
                        break;
                    }
            if (right - left >= 300 && side >= 150)
                return BoxEdge{left, right, y};
        }
    return std::nullopt;
}

std::optional<BoxEdge> FindLightBox(const XScreenshot& shot, const TableGeometry& g, int top, int bottom, int least)
{
    for (int y = top; y < bottom; ++y)
        if (const auto run = FindRun(shot, 0, y, g.right, y + 1, Light, least)) {
            // FindRun tells only the run's middle, so its ends are found again by walking outwards
            // from there.
            int left = run->first, right = run->first;
            while (left > 0 && Light(shot.Rgb(left - 1, y)))
                --left;
            while (right + 1 < g.right && Light(shot.Rgb(right + 1, y)))
                ++right;
            return BoxEdge{left, right, y};
        }
    return std::nullopt;
}

// The search covers 30 rows from the box's top row and the columns from 40 left of its right end
// to 10 past it. More than 20 red pixels are needed, which also rules out dividing by zero.
std::optional<std::pair<int, int>> FindCloseButton(const XScreenshot& shot, const BoxEdge& box)
{
    int n = 0, sumX = 0, sumY = 0;
    for (int y = box.y; y < std::min(box.y + 30, shot.Height()); ++y)
        for (int x = std::max(box.right - 40, 0); x < std::min(box.right + 10, shot.Width()); ++x)
            if (Red(shot.Rgb(x, y))) {
                ++n;
                sumX += x;
                sumY += y;
            }
    return n > 20 ? std::optional(std::pair{sumX / n, sumY / n}) : std::nullopt;
}

// Both axes go in steps of two, so an area of 100 by 100 counts 2500 at most. Shots of different
// sizes are compared only where both have pixels.
int Differing(const XScreenshot& a, const XScreenshot& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = std::max(top, 0); y < std::min({bottom, a.Height(), b.Height()}); y += 2)
        for (int x = std::max(left, 0); x < std::min({right, a.Width(), b.Width()}); x += 2)
            n += a.Rgb(x, y) != b.Rgb(x, y);
    return n;
}

WebContent::WebContent() : m_server((fs::path(QRW_BIN_DIR).parent_path() / "web").string()) {}

std::string WebContent::RoomLines() const
{
    const std::string host = "127.0.0.1:" + std::to_string(m_server.Port());
    return "AdvertHost=" + host + "\nNoticeHost=" + host + "\n";
}

// The text opens a section of its own, so OnThisScreen puts it after the caller's settings. Those
// must end with a line break, or the heading would join their last line.
std::string WebContent::ClientSettings() const
{
    const std::string host = "127.0.0.1:" + std::to_string(m_server.Port());
    return "[ADVERT]\r\nShop=" + host + "\r\nAdvice=http://" + host + "\r\n";
}

// The screen is kept by reference and must outlive this object.
Pictures::Pictures(XTestScreen& screen, int width, int height)
    : m_screen(screen), m_geometry(GeometryOf(width, height)),
      m_size(std::to_string(width) + "x" + std::to_string(height)),
      m_dir(fs::path(QRW_BIN_DIR).parent_path() / "gallery")
{
    fs::create_directories(m_dir);
}

std::optional<XScreenshot> Pictures::Take(const std::string& what, const std::function<bool(const XScreenshot&)>& shows,
                                          int seconds)
{
    std::optional<XScreenshot> shot = Await(what, shows, seconds);
    if (shot)
        Write(what, *shot);
    return shot;
}

std::optional<XScreenshot> Pictures::Await(const std::string& what,
                                           const std::function<bool(const XScreenshot&)>& shows, int seconds)
{
    std::optional<XScreenshot> shot = m_screen.WaitForShot(shows, {.seconds = seconds, .what = "the " + what});
    if (!shot) {
        // The failure does not stop the test: a caller has to check for the empty result before
        // using the screenshot.
        ADD_FAILURE() << m_screen.Failure() << " at " << m_size;
        if (const std::optional<XScreenshot>& missed = m_screen.LastMiss())
            WritePng(*missed, (m_dir / (m_size + "-table-" + what + "-missed.png")).string(), 0, 0, missed->Width(),
                     missed->Height());
    }
    return shot;
}

void Pictures::Write(const std::string& what, const XScreenshot& shot)
{
    // Only pictures written through this same object are compared. The check does not end the
    // method, so a repeated picture fails the test but is still recorded and written.
    for (const auto& [before, picture] : m_written)
        EXPECT_FALSE(picture == shot) << "the " << what << " at " << m_size << " is the picture of the " << before;
    m_written.emplace_back(what, shot);
    EXPECT_TRUE(
        WritePng(shot, (m_dir / (m_size + "-table-" + what + ".png")).string(), 0, 0, shot.Width(), shot.Height()));
}

bool Pictures::Click(int x, int y, int button, bool bStay)
{
    // The move, the click and the move away go out as one command, in that order.
    return m_screen.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                            std::to_string(button) +
                            (bStay ? std::string() : " mousemove 5 " + std::to_string(m_geometry.height / 2)));
}

void GalleryTest::SetUp()
{
    std::tie(width, height) = GetParam();
    // A skip or a failed assertion returns from here, and googletest then leaves out the test's
    // body. The server comes last, so a skipped test never starts one.
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(width, height)) << "Xvfb did not start";
    web.emplace();
    ASSERT_TRUE(web->Serving()) << "the web content server did not start";
}

// Call it only after SetUp, which fills `web`. The registry file and the program folder lie in the
// test's own folder, so one test's client does not find what another's stored.
e2etest::SessionOptions GalleryTest::OnThisScreen(const std::string& settings)
{
    return {.bStay = true,
            .env = {"DISPLAY=" + screen.Display(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0",
                    "VKBR_REGISTRY_FILE=" + folder.File("registry.ini")},
            .kind = {.roomLines = web->RoomLines()},
            .client = e2etest::MakeProgramFolder(folder, "program", settings + web->ClientSettings()).string()};
}

std::optional<XScreenshot> GalleryTest::AskToLeave(Pictures& pictures, const std::string& what)
{
    const TableGeometry& g = pictures.Geometry();
    if (!pictures.Click(width - 17, 14))
        return std::nullopt;
    // Its light body, wider than any card on the felt, and its green 确定.
    std::optional<std::pair<int, int>> ok;
    // The check also fills `ok`, and holds only when both the body and the green button are found.
    // So `ok` has a point once Take returned a picture, and is read only after that.
    const auto box = [&](const XScreenshot& shown) {
        const std::optional<BoxEdge> asked = FindLightBox(shown, g, height / 4, height * 2 / 3, 250);
        return asked &&
               (ok = FindFace(shown, asked->left, asked->y, asked->right, asked->y + 250, DialogGreen, 40, 90));
    };
    std::optional<XScreenshot> asked = pictures.Take(what, box);
    if (!asked || !pictures.Click(ok->first, ok->second))
        return std::nullopt;
    // The same search that found the box must now find nothing, so a click that missed 确定 ends
    // here as a failure.
    if (!screen.WaitForShot(
            [&](const XScreenshot& shown) { return !FindLightBox(shown, g, height / 4, height * 2 / 3, 250); },
            {.what = "the forced-exit box closed by its 确定"})) {
        ADD_FAILURE() << screen.Failure();
        return std::nullopt;
    }
    return asked;
}

// When the wait runs out, after 150 seconds, the test is marked failed but goes on with an empty
// string.
std::string GalleryTest::Said(e2etest::Session& s, const std::string& marker)
{
    const std::string line = s.server->Wait(marker, kPhaseMs);
    EXPECT_NE(line, "") << "the server never said " << marker << "\n" << s.Everything();
    return line;
}

} // namespace gallerytest
