// The swarm view on a screen scaled to twice the size (QT_SCALE_FACTOR=2 on Xvfb): the scene
// fills the window in device pixels, and so must the texts. A label and the iteration counter
// are drawn with a font of twice the pixel size, in the same place in the window's own
// measure, so that the picture is the one at ratio 1 (drawn here headless) scaled up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/headless/ViewHarness.h"
#include "platform/qt/fonts/QtFonts.h"
#include "tests/qt/RecordingView.h"
#include "tests/qt/ViewHost.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/MessageBoxSinkCheck.h"
#include "tests/view/ViewTestSupport.h"

namespace {

using platform::headless::Frame;
using platform::headless::Pixel;
using viewtest::IsWhite;
using viewtest::ViewProbe;

constexpr int kWidth = 400;  // in the window's own pixels
constexpr int kHeight = 300;

// White pixels' bounds within rows [fromRow, toRow), rows counted from the top.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

template <class PixelAt>
std::optional<Box> WhiteBounds(int width, int fromRow, int toRow, PixelAt at)
{
    std::optional<Box> box;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < width; ++x) {
            if (!IsWhite(at(x, y)))
                continue;
            if (!box)
                box = Box{x, y, x, y};
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    return box;
}

// One target of weight 1, labelled 100, high in the middle of the window; the counter,
// "Iteration 0", in the lower left. Nothing else is white.
void ArrangeScene(ViewProbe& view)
{
    view.OnPause();
    view.ClearSwarmObjects();
    view.m_swarm.m_targets = {{1.0f, 1.6f, 1.0f, 1.0f}};
    view.m_angle = 0.0f;
}

struct Texts {
    Box label, counter;
};

// The label lies in the upper half of the window, the counter in the lower.
template <class PixelAt>
std::optional<Texts> FindTexts(int width, int height, PixelAt at)
{
    const auto label = WhiteBounds(width, 0, height / 2, at);
    const auto counter = WhiteBounds(width, height / 2, height, at);
    if (!label || !counter)
        return std::nullopt;
    return Texts{*label, *counter};
}

std::string Describe(const Box& box)
{
    return std::to_string(box.width()) + "x" + std::to_string(box.height()) + " at " +
           std::to_string(box.left) + "," + std::to_string(box.top);
}

void ExpectTwiceAsLarge(const Box& atTwo, const Box& atOne)
{
    SCOPED_TRACE("at ratio 2: " + Describe(atTwo) + "; at ratio 1: " + Describe(atOne));
    // Glyphs made at twice the size are hinted afresh, not copied: within a pixel or two.
    EXPECT_NEAR(atTwo.height(), 2 * atOne.height(), 2);
    EXPECT_NEAR(atTwo.width(), 2 * atOne.width(), 4);
    // Placed the same in the window's own pixels.
    EXPECT_NEAR(atTwo.left, 2 * atOne.left, 3);
    EXPECT_NEAR(atTwo.top, 2 * atOne.top, 3);
}

TEST(ScaledScreen, LabelsAndCounterAreDrawnTwiceAsLargeAtRatioTwo)
{
    platform::qt::InstallFontFactory();

    // At ratio 1, as every other test and the renderer see it.
    ViewProbe reference;
    platform::headless::HarnessOptions options;
    options.width = kWidth;
    options.height = kHeight;
    std::optional<Texts> atOne;
    {
        platform::headless::ViewHarness harness(reference, options);
        ASSERT_TRUE(harness.created());
        ArrangeScene(reference);
        const Frame frame = harness.renderFrame();
        atOne = FindTexts(frame.width, frame.height,
                          [&](int x, int y) { return frame.at(x, frame.height - 1 - y); });
    }
    ASSERT_TRUE(atOne);
    // The program's font: a label of digits 20 pixels' cell high is well over 10 rows.
    EXPECT_GT(atOne->label.height(), 10);

    // On the scaled screen.
    ViewProbe view;
    ViewHost host;
    ASSERT_TRUE(host.create(view));
    ArrangeScene(view);
    ASSERT_TRUE(host.show(kWidth, kHeight));
    ASSERT_EQ(host.widget->devicePixelRatioF(), 2.0);
    host.window().redrawNow();
    QTest::qWait(100);
    const QImage image = Grab(host.window());
    ASSERT_EQ(image.width(), 2 * kWidth);
    ASSERT_EQ(image.height(), 2 * kHeight);
    const auto atTwo = FindTexts(image.width(), image.height(), [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return Pixel{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                     static_cast<std::uint8_t>(qBlue(p)), 255};
    });
    ASSERT_TRUE(atTwo);

    // In the test's XML report, to see how near twice they come.
    ::testing::Test::RecordProperty("label", Describe(atTwo->label) + " against " + Describe(atOne->label));
    ::testing::Test::RecordProperty("counter",
                                    Describe(atTwo->counter) + " against " + Describe(atOne->counter));
    {
        SCOPED_TRACE("the label 100");
        ExpectTwiceAsLarge(atTwo->label, atOne->label);
    }
    {
        SCOPED_TRACE("the counter");
        ExpectTwiceAsLarge(atTwo->counter, atOne->counter);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    testsupport::CheckMessageBoxSinks();
    // What a user asks for on a HiDPI screen; Qt reads it when the application starts.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    testsupport::CheckLeaksNow();
    return status;
}
