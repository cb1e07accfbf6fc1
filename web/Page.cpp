// What the page's script calls: start the view on the canvas with the swarm the address asks
// for, send it the toolbar's commands, step it, fit it to a new layout, and read back what the
// status line, the chart and the tests show. The script checks the address with the limits
// PageShape.h sets; the view checks the numbers again with the same function before it makes
// the swarm, and refuses them rather than trust the script.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <variant>

#include "platform/web/CanvasFonts.h"
#include "platform/web/CanvasWindow.h"
#include "platform/web/PageMessageBoxes.h"
#include "web/PageShape.h"
#include "web/PageView.h"

namespace {

struct Page {
    std::unique_ptr<PageView> view;  // declared before the window, which it outlives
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

// 1 when the view took `move` (an iteration of its own kind), which it does only while paused:
// a running clock takes its own.
int MoveWhilePaused(void (PageView::*move)())
{
    Page& page = ThePage();
    if (!page.view || Playing())
        return 0;
    (*page.view.*move)();
    return 1;
}

// What the address gave, field by field, for the next start.
PageValues& Given()
{
    static PageValues given;
    return given;
}

// Entry i of the chart's history; the script asks only for entries it was told exist.
const PageStep& HistoryEntry(int i)
{
    return ThePage().view->History().at(static_cast<std::size_t>(i));
}

}  // namespace

extern "C" {

// The value the address gives for field `index` (in PageFields' order), for zarvex_start; a
// field never given takes its fallback.
EMSCRIPTEN_KEEPALIVE void zarvex_give(int index, double value)
{
    if (index >= 0 && index < kPageFieldCount)
        Given()[static_cast<std::size_t>(index)] = value;
}

// 1 once the view draws on the canvas, 0 when it could not be made or the values given are not
// a swarm the page allows (the console says why). The swarm is the one `resets` resets after
// the seed's first; the script takes it to the address's iteration.
EMSCRIPTEN_KEEPALIVE int zarvex_start()
{
    Page& page = ThePage();
    if (page.window)
        return page.window->created() ? 1 : 0;
    const auto read = ReadPageShape(Given());
    if (const auto* problem = std::get_if<std::string>(&read)) {
        std::fprintf(stderr, "Zarvex refuses the swarm: %s\n", problem->c_str());
        return 0;
    }
    const PageShape& shape = std::get<PageShape>(read);
    platform::web::InstallMessageBoxSink();
    platform::web::InstallFontFactory();
    page.view = std::make_unique<PageView>(shape.swarm.particles, shape.swarm.targets,
                                           shape.swarm.space, shape.swarm.seed, shape.rules);
    // Before the window: its first frame is the first drawn, as zarvex-render's is.
    page.view->SetTrails(shape.trails);
    page.window = std::make_unique<platform::web::CanvasWindow>(*page.view, "#view");
    if (!page.window->create(platform::CreateStruct{}))
        return 0;
    page.view->SkipResets(shape.resets);
    return 1;
}

// 1 when the address's field `index` (in PageFields' order) allows the value: the tests hold
// the script's checks against it.
EMSCRIPTEN_KEEPALIVE int zarvex_value_allowed(int index, double value)
{
    return index >= 0 && index < kPageFieldCount &&
                   PageValueAllowed(static_cast<std::size_t>(index), value)
               ? 1
               : 0;
}

// 1 when the view draws trails of `moves` moves from now on (0: none), 0 for a length the
// address could not say.
EMSCRIPTEN_KEEPALIVE int zarvex_trails(int moves)
{
    Page& page = ThePage();
    if (!page.view || !PageValueAllowed(kTrails, moves))
        return 0;
    page.view->SetTrails(moves);
    return 1;
}

// The length of the trails drawn, 0 when none are.
EMSCRIPTEN_KEEPALIVE int zarvex_trail_moves()
{
    const Page& page = ThePage();
    return page.view && page.view->TrailsShown() ? page.view->TrailMoves() : 0;
}

// 1 when the view answered the command.
EMSCRIPTEN_KEEPALIVE int zarvex_command(unsigned id)
{
    Page& page = ThePage();
    return page.view && page.view->OnCmdMsg(id, nullptr) ? 1 : 0;
}

// One iteration, shown.
EMSCRIPTEN_KEEPALIVE int zarvex_step() { return MoveWhilePaused(&PageView::StepOnce); }

// One iteration, not drawn: the page takes as many as the address names a few at a time,
// then shows the last.
EMSCRIPTEN_KEEPALIVE int zarvex_advance() { return MoveWhilePaused(&PageView::Advance); }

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

// The chart's points: iteration, the guide's cost, the best cost so far and the swarm's
// diversity of entry i.
EMSCRIPTEN_KEEPALIVE int zarvex_history_length()
{
    return ThePage().view ? static_cast<int>(ThePage().view->History().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE int zarvex_history_iteration(int i) { return HistoryEntry(i).costs.iteration; }
EMSCRIPTEN_KEEPALIVE float zarvex_history_guide_cost(int i)
{
    return HistoryEntry(i).costs.guideCost;
}
EMSCRIPTEN_KEEPALIVE float zarvex_history_best_cost(int i)
{
    return HistoryEntry(i).costs.bestCost;
}
EMSCRIPTEN_KEEPALIVE float zarvex_history_diversity(int i)
{
    return HistoryEntry(i).measures.diversity;
}

}  // extern "C"
