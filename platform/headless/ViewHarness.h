#pragma once

#include "platform/View.h"
#include "platform/headless/FailurePlan.h"
#include "platform/headless/Frame.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/RecordingMessageBoxes.h"

// One view in a headless window, ready for a test or a command-line tool: message boxes
// are recorded (never waited on), system fonts come through Qt on its offscreen platform,
// and frames are rendered and read back on request. No X server is needed.
//
//     MyView view;                                   // declared before the harness
//     platform::headless::ViewHarness harness(view, {.width = 400, .height = 300});
//     ASSERT_TRUE(harness.created());
//     Frame frame = harness.renderFrame();           // OnEraseBkgnd + OnDraw, read back
//     harness.tick(1, 201);                          // timer 1 expires 201 times
//     EXPECT_TRUE(harness.messageBoxes().boxes().empty());
//     harness.window().resize(800, 600);             // everything else: the window itself
//
// The window is created in the constructor; a ResourceException from the view's
// PreCreateWindow passes through it. The harness destroys the window when it goes.
namespace platform::headless {

struct HarnessOptions {
    int width = 320;
    int height = 240;
    FailurePlan failures;
    bool systemFonts = true;  // install the Qt font factory (with an offscreen application)
    bool quietBoxes = false;  // record message boxes without printing them
};

class ViewHarness {
public:
    explicit ViewHarness(View& view, HarnessOptions options = {});
    ViewHarness(const ViewHarness&) = delete;
    ViewHarness& operator=(const ViewHarness&) = delete;

    bool created() const { return m_window.created(); }
    HeadlessWindow& window() { return m_window; }
    RecordingMessageBoxes& messageBoxes() { return m_boxes; }

    // Paints now (erase, then OnDraw) and returns what the paint's swap presented; the
    // frame before it when the view drew nothing.
    Frame renderFrame();
    // Delivers `count` expiries of timer `id`, stopping early when the timer goes;
    // returns how many were delivered.
    int tick(unsigned id, int count = 1);
    Frame lastFrame() const { return m_window.readPixels(); }

private:
    // Boxes first: they must be recording before the window's creation can show one, and
    // must outlive its destruction.
    RecordingMessageBoxes m_boxes;
    HeadlessWindow m_window;
};

// Makes sure fonts can be made: an offscreen Qt application and the Qt font factory, once
// per process. False when no Qt application could be had.
bool InstallSystemFonts();

}  // namespace platform::headless
