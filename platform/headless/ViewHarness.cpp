/*
 * Sets up fonts and a window around one view, then drives its paints and timers on request.
 */
#include "platform/headless/ViewHarness.h"

#include "platform/qt/fonts/QtFonts.h"

namespace platform::headless {

bool InstallSystemFonts()
{
    // Runs once per process; a failure is remembered too and not retried.
    static const bool installed = [] {
        if (!platform::qt::EnsureGuiApplication())
            return false;
        platform::qt::InstallFontFactory();
        return true;
    }();
    return installed;
}

ViewHarness::ViewHarness(View& view, HarnessOptions options)
    : m_window(view, options.width, options.height, std::move(options.failures))
{
    m_boxes.setQuiet(options.quietBoxes);
    // Comes before create(), since the view may need fonts as early as OnCreate.
    if (options.systemFonts)
        InstallSystemFonts();
    m_window.create();
}

Frame ViewHarness::renderFrame()
{
    m_window.redrawNow();
    return m_window.readPixels();
}

int ViewHarness::tick(unsigned id, int count)
{
    int delivered = 0;
    // The timer is looked up again each round, so a view that kills it on the third of 10 ticks
    // gives 3.
    while (delivered < count && m_window.fireTimer(id))
        ++delivered;
    return delivered;
}

}  // namespace platform::headless
