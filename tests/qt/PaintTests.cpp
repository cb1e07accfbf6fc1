// When the view paints: at once for redrawNow, later for invalidate, on expose, never nested.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "RecordingView.h"
#include "ViewHost.h"
#include "platform/MessageBox.h"
#include "platform/qt/MessageBoxSink.h"

namespace {

// The colour most of the window shows.
QRgb CentreColour(QWindow& window)
{
    const QImage image = Grab(window);
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

class RedrawNow : public testing::TestWithParam<bool> {};

TEST_P(RedrawNow, ErasesAndDrawsBeforeItReturns)
{
    RecordingView view;
    view.doubleBuffer = GetParam();
    ViewHost host;
    ASSERT_TRUE(host.open(view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws > 0; }, 5000));
    QTest::qWait(50);

    const struct {
        float r, g, b;
        QRgb shown;
    } frames[] = {{0, 1, 0, 0x00FF00}, {0, 0, 1, 0x0000FF}, {1, 1, 0, 0xFFFF00}};
    for (const auto& frame : frames) {
        view.clearColour[0] = frame.r, view.clearColour[1] = frame.g, view.clearColour[2] = frame.b;
        view.log.clear();
        host.window().redrawNow();
        // No event was processed in between: the frame is on screen already.
        EXPECT_EQ(view.log, (std::vector<std::string>{"OnEraseBkgnd", "OnDraw"}));
        EXPECT_EQ(CentreColour(host.window()), frame.shown);
    }
    EXPECT_EQ((view.described.flags & platform::PFD_DOUBLEBUFFER) != 0, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Buffering, RedrawNow, testing::Bool(),
                         [](const auto& info) { return info.param ? "Double" : "Single"; });

TEST(ViewPaint, AHiddenWindowIsDrawnOnlyOnceItIsShown)
{
    RecordingView view;
    ViewHost host;
    ASSERT_TRUE(host.create(view));
    host.window().redrawNow();
    host.window().invalidate(true);
    QTest::qWait(50);
    EXPECT_EQ(view.draws, 0);

    view.clearColour[1] = 1.0f;  // yellow
    ASSERT_TRUE(host.show());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws > 0; }, 5000));
    // The driver's own connection to the display may bring the picture a little later.
    QRgb shown = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (shown = CentreColour(host.window())) == 0xFFFF00u; }, 5000))
        << std::hex << shown;
}

// A view on screen whose first paints are over, asked for a paint with or without erasing.
class InvalidatePaint : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.open(view));
        ASSERT_TRUE(WaitUntilQuiet(view)) << "the first exposes settle";
    }

    RecordingView view;
    ViewHost host;
};

TEST_P(InvalidatePaint, PaintsLaterAndErasesOnlyWhenAsked)
{
    const bool erase = GetParam();
    view.log.clear();
    host.window().invalidate(erase);
    host.window().invalidate(false);  // one paint answers both
    EXPECT_TRUE(view.log.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.log.empty(); }, 5000));
    QTest::qWait(50);
    if (erase)
        EXPECT_EQ(view.log, (std::vector<std::string>{"OnEraseBkgnd", "OnDraw"}));
    else
        EXPECT_EQ(view.log, (std::vector<std::string>{"OnDraw"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidatePaint, testing::Bool(),
                         [](const auto& info) { return info.param ? "Erase" : "NoErase"; });

TEST(ViewPaint, AModalBoxOpenedWhileDrawingSurvivesTicksAndPaintRequests)
{
    // A view that reports a GL error from its draw cycle opens a modal box there; while it
    // is open the timer ticks and asks for paints, now and later. Nothing may draw into the
    // frame that is still open, and nothing may crash.
    const platform::ScopedMessageBoxSink onScreen(platform::qt::ScreenMessageBoxSink());
    RecordingView view;
    int ticksDuringBox = 0;
    bool boxOpen = false;
    bool boxShown = false;
    view.duringDraw = [&] {
        if (view.draws != 1)
            return;
        boxOpen = true;
        platform::ShowMessageBox("GLView:\n\tAn OpenGL error occurred: invalid enumerant\n",
                                 platform::MessageIcon::Exclamation);
        boxOpen = false;
    };
    ViewHost host;
    ASSERT_TRUE(host.create(view));
    view.duringTick = [&](unsigned) {
        if (boxOpen)
            ++ticksDuringBox;
        host.window().redrawNow();
        host.window().invalidate(true);
    };
    host.window().setTimer(1, 15);

    // Close the box once it has seen a few ticks.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            boxShown = true;
            if (ticksDuringBox >= 5)
                box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);

    host.top->resize(200, 150);
    host.widget->setGeometry(0, 0, 200, 150);
    host.top->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws >= 3 && !boxOpen; }, 10000));
    EXPECT_TRUE(boxShown);
    EXPECT_GE(ticksDuringBox, 5);
    EXPECT_EQ(view.deepestDraw, 1);
}

}  // namespace
