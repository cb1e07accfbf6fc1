// zarvex-render: stills and films of the swarm view, drawn without a window.

#include <QString>
#include <QtGlobal>

#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/common/ExitStatus.h"
#include "tools/common/OptionValues.h"
#include "base/ProcessSetup.h"
#include "render/FrameSource.h"
#include "render/Interrupt.h"
#include "render/RenderJobs.h"
#include "render/RenderOptions.h"

namespace {

// Qt works here only for fonts and PNG files; its notes ("XDG_RUNTIME_DIR not set") are no
// errors of ours, and standard error carries nothing but errors.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        LibraryChatterMuted::Say("zarvex-render: Qt: " + OneLine(message.toStdString()));
}

}  // namespace

int main(int argc, char** argv)
{
    KeepStandardDescriptorsTaken();
    qInstallMessageHandler(QtMessage);
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const RenderCommand command = ParseRenderArguments(args, MemoryBudget());
    if (const std::optional<int> status = AnswerWithoutRun(command, "zarvex-render", RenderHelp))
        return *status;
    const RenderOptions& options = command.options;

    CatchInterrupts();
    // Whether GL can draw the size asked for is known once EGL is there; without a display
    // the frame source says so.
    int largest = 0;
    {
        const LibraryChatterMuted muted;
        largest = LargestFrameSide();
    }
    if (const std::string problem = FrameSizeProblem(options, largest); !problem.empty()) {
        std::cerr << problem << '\n';
        return kExitBadArguments;
    }

    int status = 0;
    try {
        switch (options.kind) {
        case OutputKind::Still: status = RenderStill(options); break;
        case OutputKind::Frames: status = RenderFrames(options); break;
        default: status = RenderFilm(options); break;
        }
    } catch (const std::bad_alloc&) {
        // The estimate let the run through, but the memory is not there after all; what was
        // begun is gone by now, the temporary file with it.
        std::cerr << "zarvex-render: not enough memory for " << options.particles
                  << " particles and " << options.targets << " targets drawn at "
                  << options.sizeText << '\n';
        status = kExitFailed;
    }
    if (Interruption() != 0)
        EndByInterruption();
    return status;
}
