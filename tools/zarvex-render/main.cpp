// zarvex-render: stills and films of the swarm view, drawn without a window.

#include <QString>
#include <QtGlobal>

#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ProcessSetup.h"
#include "base/Text.h"
#include "render/Interrupt.h"
#include "render/RenderJobs.h"
#include "tools/common/ExitStatus.h"
#include "tools/zarvex-render/Progress.h"
#include "tools/zarvex-render/RenderCommandLine.h"

namespace {

// Qt works here only for fonts and PNG files; its notes ("XDG_RUNTIME_DIR not set") are no
// errors of ours, and standard error carries nothing but errors.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        LibraryChatterMuted::Say("zarvex-render: Qt: " + OneLine(message.toStdString()));
}

// The job's progress as a line on the terminal, its problem as a line on standard error, and
// the interrupt handlers' signal as the word to stop.
class TerminalHooks final : public RenderHooks {
public:
    explicit TerminalHooks(bool quiet) : m_quiet(quiet) {}

    bool stopped() override { return Interruption() != 0; }

    void started(std::int64_t total, RenderWork work) override
    {
        const ProgressUnits units = work == RenderWork::Iterations
                                        ? ProgressUnits{"iterations", "iterations/s"}
                                        : ProgressUnits{};
        m_progress.emplace(total, !m_quiet && total > 0, units);
    }
    void advanced(std::int64_t done) override
    {
        if (m_progress)
            m_progress->update(done);
    }
    void noted(const std::string& text) override
    {
        if (m_progress)
            m_progress->note(text);
    }
    void ended() override
    {
        if (m_progress)
            m_progress->clear();
    }
    void failed(const std::string& reason) override
    {
        std::cerr << "zarvex-render: " << reason << '\n';
    }

private:
    bool m_quiet;
    std::optional<Progress> m_progress;
};

}  // namespace

int main(int argc, char** argv)
{
    KeepStandardDescriptorsTaken();
    qInstallMessageHandler(QtMessage);
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const RenderCommand command = ParseRenderArguments(args, MemoryBudget());
    if (const std::optional<int> status = AnswerWithoutRun(command, "zarvex-render", RenderHelp))
        return *status;
    const RenderRequest& request = command.request;

    CatchInterrupts();
    // Whether GL can draw the size asked for is known once EGL is there; without a display
    // the frame source says so.
    if (const auto problem = DrawableFrameSizeProblem(command.size, "--size")) {
        std::cerr << "zarvex-render: " << OneLine(*problem) << '\n';
        return kExitBadArguments;
    }

    int status = 0;
    try {
        TerminalHooks hooks(command.quiet);
        status = Render(request, hooks) ? 0 : kExitFailed;
    } catch (const std::bad_alloc&) {
        // The estimate let the run through, but the memory is not there after all; what was
        // begun is gone by now, the temporary file with it.
        std::cerr << "zarvex-render: not enough memory for " << request.shape.particles
                  << " particles and " << request.shape.targets << " targets drawn at "
                  << Written(command.size) << '\n';
        status = kExitFailed;
    }
    if (Interruption() != 0)
        EndByInterruption();
    return status;
}
