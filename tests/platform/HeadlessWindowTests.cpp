// The headless window's life, its recorded timers and paints, its message boxes, and the
// harness built on it.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/RecordingMessageBoxes.h"
#include "platform/headless/ViewHarness.h"

using namespace platform;
using namespace platform::headless;

namespace {

// Logs every message, and draws a clear colour of its own through the DC when asked to.
class LogView : public View {
public:
    std::vector<std::string> log;
    // OnCreate's answer: 0 lets creation go on, -1 makes the window take itself down again. Any
    // value but 0 also skips the GL setup.
    int createResult = 0;
    // Makes PreCreateWindow return false, which ends creation before there is a window.
    bool refuse = false;
    bool setsCursor = false;
    bool drawsGL = false;
    // Owned by the view from OnCreate to OnDestroy. The context below was made by this DC and has
    // to be deleted through it, so it goes first and the DC after it.
    std::unique_ptr<DeviceContext> dc;
    GLContext* context = nullptr;

    bool PreCreateWindow(CreateStruct& cs) override
    {
        log.push_back("PreCreateWindow");
        // The base call fills in the standard class name, without which the window would have no
        // registered class to be created with.
        View::PreCreateWindow(cs);
        return !refuse;
    }
    int OnCreate(const CreateStruct& cs) override
    {
        log.push_back("OnCreate " + std::to_string(cs.cx) + "x" + std::to_string(cs.cy) +
                      (GetWindow() ? " attached" : " detached"));
        // GetWindow() is already set when OnCreate runs, so the DC can be fetched here. The format
        // must be set before createContext, which gives null without one.
        if (drawsGL && createResult == 0) {
            dc = GetWindow()->getDC();
            PixelFormatDescriptor pfd;
            pfd.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
            pfd.colorBits = 24;
            dc->setPixelFormat(dc->choosePixelFormat(pfd), pfd);
            context = dc->createContext();
        }
        return createResult;
    }
    void OnDestroy() override
    {
        log.push_back(std::string("OnDestroy") + (GetWindow() ? " attached" : " detached"));
        if (dc) {
            dc->deleteContext(context);
            dc.reset();
        }
    }
    // Logs first and then returns true by way of the comma operator, which tells the window that
    // the background is dealt with.
    bool OnEraseBkgnd() override { return log.push_back("OnEraseBkgnd"), true; }
    void OnSize(unsigned type, int cx, int cy) override
    {
        log.push_back("OnSize " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                      std::to_string(cy));
    }
    bool OnSetCursor(unsigned hitTest, unsigned) override
    {
        log.push_back("OnSetCursor " + std::to_string(hitTest));
        // The return value says whether the view chose a cursor itself; on false the window sets
        // its arrow.
        if (setsCursor)
            GetWindow()->setCursor(Cursor::SizeAll);
        return setsCursor;
    }
    void OnTimer(unsigned id) override { log.push_back("OnTimer " + std::to_string(id)); }
    void OnDraw() override
    {
        log.push_back("OnDraw");
        // The context is current only for the length of the draw and let go afterwards, so that no
        // paint leaves it current for the code that follows. Without a DC the message is only
        // logged.
        if (dc && dc->makeCurrent(context)) {
            glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            dc->swapBuffers();
            dc->makeCurrent(nullptr);
        }
    }
};

TEST(HeadlessWindow, CreationRunsTheMessagesInOrderAndDestructionUndoesIt)
{
    // Declared outside the block so that it outlives the window, whose destructor still sends it a
    // message and whose log is read afterwards.
    LogView view;
    {
        HeadlessWindow window(view, 64, 32);
        EXPECT_FALSE(window.created());
        EXPECT_TRUE(view.log.empty());  // constructing makes nothing yet
        ASSERT_TRUE(window.create());
        EXPECT_EQ(view.GetWindow(), &window);
        EXPECT_EQ(window.createStruct().className, kStandardViewClass);
        EXPECT_EQ(window.clientWidth(), 64);
        EXPECT_EQ(window.clientHeight(), 32);
        EXPECT_TRUE(window.paintPending());  // a newly shown window is painted
        // PreCreateWindow comes before the window exists, OnCreate with it attached, and then the
        // first size. The paint is only pending at this point, so no OnDraw is logged.
        EXPECT_EQ(view.log, (std::vector<std::string>{"PreCreateWindow", "OnCreate 64x32 attached",
                                                      "OnSize 0 64x32"}));
        window.resize(10, 20);
        EXPECT_EQ(view.log.back(), "OnSize 0 10x20");
        EXPECT_EQ(window.clientWidth(), 10);
    }
    // The window's destructor sends OnDestroy while the view is still attached, and only then
    // clears the view's pointer.
    EXPECT_EQ(view.log.back(), "OnDestroy attached");
    EXPECT_EQ(view.GetWindow(), nullptr);
}

TEST(HeadlessWindow, RefusedCreationLeavesNoWindow)
{
    {
        LogView view;
        view.refuse = true;
        HeadlessWindow window(view, 8, 8);
        EXPECT_FALSE(window.create());
        // No window was ever made, so there is no OnDestroy to match.
        EXPECT_EQ(view.log, std::vector<std::string>{"PreCreateWindow"});
        EXPECT_EQ(view.GetWindow(), nullptr);
    }
    {
        // OnCreate's -1: the window goes again, and the view hears of it.
        LogView view;
        view.createResult = -1;
        HeadlessWindow window(view, 8, 8);
        EXPECT_FALSE(window.create());
        EXPECT_FALSE(window.created());
        // Creation stops at OnCreate, so no OnSize follows; OnDestroy still comes, which lets the
        // view give back whatever it had set up by then.
        EXPECT_EQ(view.log, (std::vector<std::string>{"PreCreateWindow", "OnCreate 8x8 attached",
                                                      "OnDestroy attached"}));
        EXPECT_EQ(view.GetWindow(), nullptr);
        EXPECT_FALSE(window.paintPending());
    }
    {
        // Names a class that is not registered, and neither logs nor calls the base. The empty log
        // therefore shows that creation failed before OnCreate.
        struct UnknownClassView : LogView {
            bool PreCreateWindow(CreateStruct& cs) override
            {
                cs.className = "HeadlessTestsNoSuchClass";
                return true;
            }
        } view;
        HeadlessWindow window(view, 8, 8);
        EXPECT_FALSE(window.create());
        EXPECT_TRUE(view.log.empty());
    }
}

TEST(HeadlessWindow, TimersAreRecordedAndFireOnlyWhenTold)
{
    LogView view;
    HeadlessWindow window(view, 8, 8);
    window.setTimer(1, 50);  // no window yet: nothing to arm
    EXPECT_TRUE(window.timers().empty());
    ASSERT_TRUE(window.create());
    view.log.clear();

    window.setTimer(1, 50);
    window.setTimer(7, 1000);
    window.setTimer(1, 20);  // re-armed with the new period
    // Timers are kept as period by id, so arming id 1 twice leaves one entry with the later
    // period, 20.
    EXPECT_EQ(window.timers(), (std::map<unsigned, unsigned>{{1, 20}, {7, 1000}}));
    EXPECT_TRUE(view.log.empty());

    // Firing calls OnTimer directly, without waiting for the period, and returns whether the id
    // was armed. It does not disarm the timer: id 1 is still listed at the end.
    EXPECT_TRUE(window.fireTimer(7));
    EXPECT_TRUE(window.fireTimer(1));
    EXPECT_FALSE(window.fireTimer(2));
    window.killTimer(7);
    window.killTimer(99);
    EXPECT_FALSE(window.fireTimer(7));
    EXPECT_EQ(view.log, (std::vector<std::string>{"OnTimer 7", "OnTimer 1"}));
    EXPECT_EQ(window.timers(), (std::map<unsigned, unsigned>{{1, 20}}));

    window.destroy();
    EXPECT_TRUE(window.timers().empty());
    EXPECT_FALSE(window.fireTimer(1));
}

TEST(HeadlessWindow, PaintsRunWhenProcessedOrAtOnceWhenRedrawn)
{
    LogView view;
    HeadlessWindow window(view, 8, 8);
    window.invalidate(true);  // before creation: nothing to paint
    EXPECT_FALSE(window.paintPending());
    ASSERT_TRUE(window.create());
    view.log.clear();

    // Runs the paint left pending by creation, which erases first; the second call finds nothing
    // left to do.
    EXPECT_TRUE(window.processPaint());
    EXPECT_FALSE(window.processPaint());
    EXPECT_EQ(view.log, (std::vector<std::string>{"OnEraseBkgnd", "OnDraw"}));

    view.log.clear();
    // False asks for no erasing, so only OnDraw arrives.
    window.invalidate(false);
    window.invalidate(false);  // paints coalesce
    EXPECT_TRUE(window.paintPending());
    EXPECT_TRUE(window.processPaint());
    EXPECT_FALSE(window.processPaint());
    EXPECT_EQ(view.log, std::vector<std::string>{"OnDraw"});

    view.log.clear();
    window.invalidate(false);
    // Erases the background even though the pending invalidation asked not to.
    window.redrawNow();  // takes the pending paint with it
    EXPECT_FALSE(window.paintPending());
    EXPECT_EQ(view.log, (std::vector<std::string>{"OnEraseBkgnd", "OnDraw"}));
    // The three draws are the first paint, the two invalidations merged into one, and the
    // immediate redraw.
    EXPECT_EQ(window.drawCount(), 3);
    // Counts calls, not paints: the one before creation and both of the merged ones are included,
    // while the paint that creation itself leaves pending is not.
    EXPECT_EQ(window.invalidateCount(), 4);
}

TEST(HeadlessWindow, CursorMessageFallsBackToTheArrow)
{
    LogView view;
    HeadlessWindow window(view, 8, 8);
    EXPECT_FALSE(window.setCursorMessage(1, 0x200));  // no window
    ASSERT_TRUE(window.create());
    EXPECT_FALSE(window.cursor());
    EXPECT_FALSE(window.setCursorMessage(1, 0x200));
    // False is the view's answer, not a failure: the window has set the arrow in its place.
    EXPECT_EQ(window.cursor(), Cursor::Arrow);
    view.setsCursor = true;
    EXPECT_TRUE(window.setCursorMessage(2, 0x200));
    EXPECT_EQ(window.cursor(), Cursor::SizeAll);
    // The arrow and the view's own cursor each count once; the message sent before creation set
    // nothing.
    EXPECT_EQ(window.cursorSets(), 2);
}

TEST(HeadlessWindow, DCsShareTheWindowsSurfaceAndOutliveItHarmlessly)
{
    LogView view;
    view.drawsGL = true;
    std::unique_ptr<DeviceContext> stray;
    {
        HeadlessWindow window(view, 12, 6);
        ASSERT_TRUE(window.create());
        ASSERT_NE(view.context, nullptr);
        stray = window.getDC();
        // The view set the format through its own DC, and it shows through this one because both
        // stand on the same surface.
        EXPECT_EQ(stray->getPixelFormat(), view.dc->getPixelFormat());
        window.redrawNow();
        const Frame frame = window.readPixels();
        // The view clears the whole client area to blue, so all 12 x 6 = 72 pixels match.
        EXPECT_EQ(frame.count([](const Pixel& p) { return p == Pixel{0, 0, 255, 255}; }), 12 * 6);
        EXPECT_EQ(window.dcLog().swaps, 1);
        window.destroy();
        // Destroying the window sends OnDestroy, where the view drops its DC. The stray one is
        // still held here and so is not counted.
        EXPECT_EQ(window.dcLog().releases, 1);  // the view's DC
    }
    // The window is gone: the handle still answers, but has nothing to draw into.
    GLContext* context = stray->createContext();
    EXPECT_FALSE(stray->makeCurrent(context));
    stray->deleteContext(context);
    stray.reset();
}

TEST(RecordingMessageBoxes, RecordPrintAnswerOkAndRestoreTheSinkBefore)
{
    std::vector<std::string> outer;
    const MessageBoxSink before = SetMessageBoxSink([&](const std::string& t, MessageIcon, MessageButtons) {
        outer.push_back(t);
        // An answer that the recorder does not give to these boxes, so the return value shows
        // which of the two sinks was asked.
        return IDCANCEL;
    });
    {
        RecordingMessageBoxes boxes;
        std::vector<std::string> seenWhileOpen;
        // Runs inside ShowMessageBox, once for each box. The check for "first" keeps the nested
        // box from opening another one without end.
        boxes.whileOpen([&](const RecordingMessageBoxes::Box& box) {
            seenWhileOpen.push_back(box.text);
            if (box.text == "first")
                ShowMessageBox("nested", MessageIcon::Information);  // a box from inside a box
        });
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowMessageBox("first", MessageIcon::Exclamation), IDOK);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("first"), std::string::npos);
        EXPECT_NE(printed.find("nested"), std::string::npos);
        // A box is recorded before its callback runs, so the outer one comes first although the
        // nested one finishes earlier.
        ASSERT_EQ(boxes.boxes().size(), 2u);
        EXPECT_EQ(boxes.boxes()[0].text, "first");
        EXPECT_EQ(boxes.boxes()[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(boxes.boxes()[1].icon, MessageIcon::Information);
        EXPECT_EQ(seenWhileOpen, (std::vector<std::string>{"first", "nested"}));

        // Quiet stops only the printing; the box is still recorded, as the third.
        boxes.setQuiet(true);
        testing::internal::CaptureStderr();
        ShowMessageBox("quiet");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(boxes.boxes().size(), 3u);
        // Nobody answers a question: nothing is replaced.
        EXPECT_EQ(ShowMessageBox("replace?", MessageIcon::Question, MessageButtons::YesNo), IDNO);
    }
    EXPECT_EQ(ShowMessageBox("after"), IDCANCEL);
    // Just the one text: while the recorder was in place, its boxes did not reach this sink as
    // well.
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
    SetMessageBoxSink(before);
}

TEST(ViewHarness, CreatesRendersTicksAndRecordsBoxes)
{
    // Replaces LogView's logging OnTimer. The box is shown after the timer is stopped, so the
    // third tick shows one too.
    struct TickingView : LogView {
        int ticks = 0;
        void OnTimer(unsigned id) override
        {
            if (++ticks == 3)
                GetWindow()->killTimer(id);
            ShowMessageBox("tick");
        }
    } view;
    view.drawsGL = true;
    HarnessOptions options;
    options.width = 30;
    options.height = 20;
    options.quietBoxes = true;
    // Creates the window at once. The view and the options are set up first, since drawsGL is read
    // during OnCreate.
    ViewHarness harness(view, options);
    ASSERT_TRUE(harness.created());
    EXPECT_EQ(harness.window().clientWidth(), 30);
    EXPECT_TRUE(harness.lastFrame().count([](const Pixel& p) { return p.b; }) == 0);
    const Frame frame = harness.renderFrame();
    // 30 x 20 pixels, all cleared to blue by OnDraw.
    EXPECT_EQ(frame.count([](const Pixel& p) { return p.b == 255; }), 600);

    harness.window().setTimer(1, 50);
    // Returns how many ticks were delivered, which may be fewer than asked for: of five, three
    // arrive before the timer is gone.
    EXPECT_EQ(harness.tick(1, 5), 3);  // the view stops its timer on the third
    EXPECT_EQ(harness.tick(1), 0);
    EXPECT_EQ(harness.messageBoxes().boxes().size(), 3u);
    // CreateFontIndirect gives null when no font factory is installed, so this shows that there is
    // one while the harness is in use.
    EXPECT_NE(CreateFontIndirect(LogFont{.height = 12, .faceName = "Arial"}), nullptr);
}

}  // namespace
