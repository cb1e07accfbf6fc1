// What the page's script calls: start the view on the canvas with the swarm the address asks
// for, send it the toolbar's commands, step it, fit it to a new layout, and read back what the
// status line, the chart and the tests show. The address is checked by the script; the counts
// that reach here are within its limits.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>

#include "platform/web/CanvasFonts.h"
#include "platform/web/CanvasWindow.h"
#include "platform/web/PageMessageBoxes.h"
#include "web/PageView.h"

namespace {

struct Page {
    std::unique_ptr<CPageView> view;  // declared before the window, which it outlives
    std::unique_ptr<platform::web::CanvasWindow> window;
};

Page& ThePage()
{
    static Page page;
    return page;
}

bool Playing()
{
    const Page& page = ThePage();
    return page.window && page.window->hasTimer(CPSOView::kAnimationTimer);
}

}  // namespace

extern "C" {

// 1 once the view draws on the canvas, 0 when it could not be made. The swarm is the one
// `resets` resets after the seed's first.
EMSCRIPTEN_KEEPALIVE int zarvex_start(int particles, int targets, float space, std::uint32_t seed,
                                      int resets)
{
    Page& page = ThePage();
    if (page.window)
        return page.window->created() ? 1 : 0;
    platform::web::InstallMessageBoxSink();
    platform::web::InstallFontFactory();
    page.view = std::make_unique<CPageView>(particles, targets, space, seed);
    page.window = std::make_unique<platform::web::CanvasWindow>(*page.view, "#view");
    if (!page.window->create(platform::CreateStruct{}))
        return 0;
    page.view->SkipResets(resets);
    return 1;
}

// 1 when the view answered the command.
EMSCRIPTEN_KEEPALIVE int zarvex_command(unsigned id)
{
    Page& page = ThePage();
    return page.view && page.view->OnCmdMsg(id, nullptr) ? 1 : 0;
}

// One iteration, only while paused: a running clock takes its own.
EMSCRIPTEN_KEEPALIVE int zarvex_step()
{
    Page& page = ThePage();
    if (!page.view || Playing())
        return 0;
    page.view->StepOnce();
    return 1;
}

// One iteration, not drawn, only while paused: the page takes as many as the address names
// a few at a time, then shows the last.
EMSCRIPTEN_KEEPALIVE int zarvex_advance()
{
    Page& page = ThePage();
    if (!page.view || Playing())
        return 0;
    page.view->Advance();
    return 1;
}

EMSCRIPTEN_KEEPALIVE void zarvex_fit()
{
    if (ThePage().window)
        ThePage().window->fitToPage();
}

EMSCRIPTEN_KEEPALIVE int zarvex_playing() { return Playing() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int zarvex_rotating()
{
    return ThePage().view && ThePage().view->IsRotating() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int zarvex_iteration()
{
    return ThePage().view ? ThePage().view->Swarm().m_iteration : 0;
}
EMSCRIPTEN_KEEPALIVE int zarvex_resets() { return ThePage().view ? ThePage().view->Resets() : 0; }
EMSCRIPTEN_KEEPALIVE float zarvex_angle() { return ThePage().view ? ThePage().view->Angle() : 0; }
EMSCRIPTEN_KEEPALIVE float zarvex_interp()
{
    return ThePage().view ? ThePage().view->Interp() : 0;
}

// The chart's points: iteration, the guide's cost and the best cost so far of entry i.
EMSCRIPTEN_KEEPALIVE int zarvex_history_length()
{
    return ThePage().view ? static_cast<int>(ThePage().view->History().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE int zarvex_history_iteration(int i)
{
    return ThePage().view->History().at(static_cast<std::size_t>(i)).iteration;
}
EMSCRIPTEN_KEEPALIVE float zarvex_history_guide_cost(int i)
{
    return ThePage().view->History().at(static_cast<std::size_t>(i)).guideCost;
}
EMSCRIPTEN_KEEPALIVE float zarvex_history_best_cost(int i)
{
    return ThePage().view->History().at(static_cast<std::size_t>(i)).bestCost;
}

}  // extern "C"
