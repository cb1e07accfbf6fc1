/*
 * Creates the top-level window with its view and sends commands along one route. LoadFrame fills
 * in the application, document and title before the window is made, since creation can already use
 * them. Queries, execution and plain offers each build the route afresh, so it follows the view as
 * soon as that exists. The frame's own commands join it through a small adapter, because the
 * frame's OnCmdMsg is the whole route and would call itself.
 */
#include "app/shell/FrameCore.h"

#include <functional>

#include "app/shell/ApplicationCore.h"
#include "app/shell/BarStyles.h"
#include "app/shell/CommandRoute.h"
#include "app/shell/Document.h"
#include "app/shell/Ids.h"

namespace shell {

namespace {

// What the view's framework base adds to every view: a view that is not split into panes
// has no next or previous pane to go to.
class ViewDefaults : public platform::CommandTarget {
public:
    // Answering true while disabling the command ends the search here, so no later target can
    // enable the pane commands.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override
    {
        if (id != ID_NEXT_PANE && id != ID_PREV_PANE)
            return false;
        if (state)
            state->enabled = false;
        return true;
    }
};

// The frame's own handlers, as one stop on the route.
class FrameCommands : public platform::CommandTarget {
public:
    using Handler = std::function<bool(unsigned, platform::CommandState*)>;
    explicit FrameCommands(Handler handler) : m_handler(std::move(handler)) {}
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override { return m_handler(id, state); }

private:
    Handler m_handler;
};

}  // namespace

FrameCore::FrameCore()
    : m_ownCommands(std::make_unique<FrameCommands>(
          [this](unsigned id, platform::CommandState* state) { return OnFrameCmdMsg(id, state); }))
{
}

FrameCore::~FrameCore() = default;

bool FrameCore::LoadFrame(unsigned resourceId, ApplicationCore* app, const CreateContext& context)
{
    m_app = app;
    m_document = context.document;
    const Text resource = m_app ? m_app->ResourceString(resourceId).value_or(Text()) : Text();
    m_title = StringField(resource, 0);
    platform::CreateStruct cs;
    cs.style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    if (!PreCreateWindow(cs))
        return false;

    // The view's creation may already ask for the main window.
    FrameCore* self = this;
    // Only a frame that finds no main window takes the place; a failed creation below gives it
    // back only if this frame still holds it.
    if (app && !app->GetMainWnd())
        app->SetMainWnd(self);
    if (!CreateFrameWindow(resourceId, cs, context)) {
        if (app && app->GetMainWnd() == self)
            app->SetMainWnd(nullptr);
        return false;
    }
    OnUpdateFrameTitle();
    UpdateCmdUI();
    return true;
}

// A frame without a view class is valid and stays empty. A view that has no window counts as a
// failure and is released at once.
int FrameCore::OnCreate(const CreateContext& context)
{
    if (!context.viewClass)
        return 0;
    m_view = context.viewClass(ClientParent());
    if (!m_view || !m_view->Window()) {
        m_view.reset();
        return -1;
    }
    SetClient(m_view->Window());
    return 0;
}

void FrameCore::OnUpdateFrameTitle()
{
    SetCaption(FrameTitle());
}

void FrameCore::OnFrameClosed()
{
    if (m_app && m_app->GetMainWnd() == this)
        m_app->OnMainWindowClosed();
}

bool FrameCore::PreCreateWindow(platform::CreateStruct& cs)
{
    (void)cs;
    return true;
}

// Own title "App" and document title "Untitled" give "App - Untitled"; with no document it is just
// "App".
Text FrameCore::FrameTitle() const
{
    Text title = m_title;
    if (m_document)
        title += u" - " + m_document->GetTitle();
    return title;
}

CommandRoute FrameCore::Route()
{
    static ViewDefaults viewDefaults;
    // The defaults come after the view, so a view that handles the pane commands itself wins. The
    // shared object holds no state, and null entries are dropped by CommandRoute.
    return CommandRoute{m_view ? &m_view->Target() : nullptr, m_view ? &viewDefaults : nullptr,
                        m_document, m_ownCommands.get(), m_app};
}

bool FrameCore::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    return Route().Offer(id, state);
}

platform::CommandState FrameCore::QueryCommand(unsigned id)
{
    return Route().Query(id);
}

bool FrameCore::ExecuteCommand(unsigned id)
{
    const bool ran = Route().Execute(id);
    OnCommandDone();
    return ran;
}

bool FrameCore::OnFrameCmdMsg(unsigned id, platform::CommandState* state)
{
    switch (id) {
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR: {
        // No value means there is no such bar: the command passes on to the application and is
        // disabled if nobody takes it.
        const std::optional<bool> visible = IsBarVisible(id);
        if (!visible)
            return false;
        if (state)
            state->checked = *visible;
        else
            ShowBar(id, !*visible);
        return true;
    }
    case ID_INDICATOR_CAPS:
    case ID_INDICATOR_NUM:
    case ID_INDICATOR_SCRL:
        // For an indicator, enabled carries the lock state: with Caps Lock off its pane is
        // disabled. Running the command does nothing.
        if (state)
            state->enabled = IsKeyLocked(id);
        return true;
    default:
        return false;
    }
}

void FrameCore::EnableDocking(std::uint32_t align)
{
    // Keeps the side bits only: CBRS_TOP, 0x2800, is stored as 0x2000.
    m_dockAlign = align & CBRS_ALIGN_ANY;
}

}  // namespace shell
