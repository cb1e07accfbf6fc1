// How a view's window comes and goes: creation order, refusals, sizes, teardown, cursor.
#include <gtest/gtest.h>

#include <QOpenGLContext>

#include <algorithm>

#include "RecordingView.h"
#include "ViewHost.h"
#include "platform/WindowClass.h"

using platform::qt::CreateViewWidget;

namespace {

TEST(ViewLifecycle, CreatesInOrderAndBeforeTheWindowIsShown)
{
    RecordingView view;
    ViewHost host;
    ASSERT_TRUE(host.create(view));

    // The whole log is compared, so an extra, missing or reordered call fails, as would a draw
    // before the window is shown.
    EXPECT_EQ(view.log, (std::vector<std::string>{"PreCreateWindow", "OnCreate", "OnSize 0x0"}));
    EXPECT_TRUE(view.attachedInOnCreate);
    // The view's context could be made current in OnCreate although nothing is on screen.
    EXPECT_TRUE(view.currentInOnCreate);
    EXPECT_FALSE(host.window().isExposed());
    EXPECT_EQ(view.GetWindow(), &host.window());
    // OnCreate made its context current for a moment; nothing may be left current once creation
    // returns.
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);

    // Showing it paints it: an expose is offered the background, then drawn.
    ASSERT_TRUE(host.show(120, 80));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.draws > 0; }, 5000));
    EXPECT_EQ(view.lastCx, 120);
    EXPECT_EQ(view.lastCy, 80);
}

// One way for creation to fail: `arrange` sets the switches on a fresh view, and `expectedLog` is
// the complete log, which shows how far creation got.
struct Refusal {
    const char* name;
    std::function<void(RecordingView&)> arrange;
    std::vector<std::string> expectedLog;
};

class ViewRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ViewRefusal, IsReportedAndLeavesTheViewDetached)
{
    RecordingView view;
    // Must come before CreateViewWidget, since the callbacks read the switches while the window is
    // being made.
    GetParam().arrange(view);
    QWidget parent;
    EXPECT_EQ(CreateViewWidget(view, &parent), nullptr);
    EXPECT_EQ(view.log, GetParam().expectedLog);
    EXPECT_EQ(view.GetWindow(), nullptr);
    // The caller's parent must not be left holding a half-made child widget.
    EXPECT_TRUE(parent.children().isEmpty());
}

// The name of each case becomes part of the test's name, so gtest needs it unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewRefusal,
    testing::Values(
        Refusal{"PreCreateWindowFalse", [](RecordingView& v) { v.preCreateResult = false; },
                {"PreCreateWindow"}},
        Refusal{"UnregisteredClass", [](RecordingView& v) { v.className = "NoSuchClass"; },
                {"PreCreateWindow"}},
        // The window existed for OnCreate, so it is destroyed as a window is: OnDestroy runs.
        Refusal{"OnCreateMinusOne", [](RecordingView& v) { v.onCreateResult = -1; },
                {"PreCreateWindow", "OnCreate", "OnDestroy"}},
        Refusal{"OnCreateThrows", [](RecordingView& v) { v.throwInOnCreate = true; },
                {"PreCreateWindow", "OnCreate", "OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Throws before anything is logged, in place of the recording override, which is why the test
// expects an empty log.
struct ThrowingView : RecordingView {
    bool PreCreateWindow(platform::CreateStruct&) override { throw platform::ResourceException(); }
};

TEST(ViewLifecycle, ResourceExceptionFromPreCreateWindowPassesThrough)
{
    ThrowingView view;
    QWidget parent;
    // Unlike a throw from OnCreate, which the caller sees as a null widget, this exception reaches
    // the caller itself.
    EXPECT_THROW(CreateViewWidget(view, &parent), platform::ResourceException);
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(view.GetWindow(), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());
}

TEST(ViewLifecycle, EveryResizeReachesOnSizeInDevicePixelsZeroIncluded)
{
    RecordingView view;
    ViewHost host;
    ASSERT_TRUE(host.open(view, 300, 200));
    // Widgets are sized in device-independent pixels and OnSize is told device pixels. At a ratio
    // of 1.5, a resize to 64x48 must arrive as 96x72, and 1x1 as 2x2 after rounding.
    const qreal ratio = host.widget->devicePixelRatioF();

    // Each size differs from the one before, so a resize that goes missing leaves old values in
    // lastCx and lastCy and fails. The last one shows that the view recovers from a side of 0.
    const std::pair<int, int> sizes[] = {{320, 240}, {0, 150}, {0, 0}, {1, 1}, {640, 0}, {64, 48}};
    for (const auto& [cx, cy] : sizes) {
        host.widget->resize(cx, cy);
        // Lets the event loop run, for sizes that arrive by way of an event.
        QTest::qWait(20);
        SCOPED_TRACE(std::to_string(cx) + "x" + std::to_string(cy));
        EXPECT_EQ(view.lastCx, qRound(cx * ratio));
        EXPECT_EQ(view.lastCy, qRound(cy * ratio));
        EXPECT_EQ(host.window().clientWidth(), view.lastCx);
        EXPECT_EQ(host.window().clientHeight(), view.lastCy);
    }
}

// The shell loses a view both ways: the top-level window goes and takes the view's widget
// with it (its native windows go first), or the view's widget alone is deleted.
class ViewTeardown : public testing::TestWithParam<bool> {};

TEST_P(ViewTeardown, OnDestroyRunsWhileTheWindowExistsThenTheViewIsDetached)
{
    const bool wholeTopLevel = GetParam();
    RecordingView view;
    ViewHost host;
    ASSERT_TRUE(host.open(view));
    // The timer has to be seen ticking before the teardown, or its silence afterwards would prove
    // nothing.
    host.window().setTimer(1, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ticksOf(1) > 0; }, 5000));

    // Deleting the widget alone also takes it out of its parent's children, so host.top does not
    // delete it again later. Either way host.widget now dangles: from here on only `view` may be
    // read, not host.window().
    if (wholeTopLevel)
        host.top.reset();
    else
        delete host.widget;

    ASSERT_FALSE(view.log.empty());
    EXPECT_EQ(view.log.back(), "OnDestroy");
    EXPECT_TRUE(view.attachedInOnDestroy);
    EXPECT_TRUE(view.currentInOnDestroy);  // the native window was still there
    EXPECT_EQ(view.GetWindow(), nullptr);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);

    const int ticks = view.ticksOf(1);
    // Ten periods of the 10 ms timer. The count of OnDestroy is taken after this wait, so a late
    // second call would be caught too.
    QTest::qWait(100);
    EXPECT_EQ(view.ticksOf(1), ticks);
    EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "OnDestroy"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewTeardown, testing::Bool(),
                         [](const auto& info) { return info.param ? "TopLevelDeleted" : "WidgetDeleted"; });

TEST(ViewLifecycle, AnOwnedViewIsDeletedAfterItsOnDestroy)
{
    std::vector<std::string> lastWords;
    auto owned = std::make_unique<RecordingView>();
    // Set before the move below, after which `owned` is null.
    owned->lastWords = &lastWords;
    std::unique_ptr<platform::qt::ViewWidget> widget(CreateViewWidget(std::move(owned)));
    ASSERT_NE(widget, nullptr);
    // The view's destructor is what fills this, so empty means the view is still alive.
    EXPECT_TRUE(lastWords.empty());
    widget.reset();
    ASSERT_FALSE(lastWords.empty());
    // The log was copied at deletion, so finding OnDestroy at its end shows that it ran before the
    // view was deleted.
    EXPECT_EQ(lastWords.back(), "OnDestroy");

    // A refused view goes at once, after the OnDestroy of its abandoned window.
    std::vector<std::string> refusedLastWords;
    auto refused = std::make_unique<RecordingView>();
    refused->onCreateResult = -1;
    refused->lastWords = &refusedLastWords;
    EXPECT_EQ(CreateViewWidget(std::move(refused)), nullptr);
    EXPECT_EQ(refusedLastWords,
              (std::vector<std::string>{"PreCreateWindow", "OnCreate", "OnDestroy"}));
}

struct CursorCase {
    bool handled;
    Qt::CursorShape expected;
};

class ViewCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(ViewCursor, PointerMovesAskTheViewAndTheArrowStandsIn)
{
    RecordingView view;
    view.cursorHandled = GetParam().handled;
    ViewHost host;
    ASSERT_TRUE(host.open(view));
    // Neither case expects this shape, so the one found at the end must have been set by the
    // pointer moves. The qualified call picks Qt's own setCursor, which takes a Qt shape, not the
    // one OnSetCursor calls with a platform::Cursor.
    host.window().QWindow::setCursor(Qt::IBeamCursor);

    // The points differ, so at least one of the moves changes the position, wherever the pointer
    // began.
    QTest::mouseMove(&host.window(), QPoint(40, 30));
    QTest::mouseMove(&host.window(), QPoint(50, 35));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.cursorQueries.empty(); }, 5000));
    // The pair is hitTest, then message. Just the first query is checked, as the number of queries
    // is left open.
    EXPECT_EQ(view.cursorQueries.front(), (std::pair<unsigned, unsigned>{1u, 0x0200u}));
    EXPECT_EQ(host.window().cursor().shape(), GetParam().expected);
}

// SizeAll is what the recording view sets itself; the arrow is expected when it answers false.
INSTANTIATE_TEST_SUITE_P(Cases, ViewCursor,
                         testing::Values(CursorCase{true, Qt::SizeAllCursor},
                                         CursorCase{false, Qt::ArrowCursor}),
                         [](const auto& info) { return info.param.handled ? "Handled" : "NotHandled"; });

}  // namespace
