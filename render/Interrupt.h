#pragma once

#include <signal.h>

#include "base/NoCopy.h"

// Ctrl+C, a kill or a closed terminal (SIGINT, SIGTERM, SIGHUP) while the tool works: the
// signal is only recorded, so that the work stops at the next frame and cleans up after
// itself (no temporary file left, ffmpeg stopped), and then the process ends by that signal.

// Installs the handlers, without SA_RESTART, so that a blocking call returns early, for each
// signal that was not ignored when the tool started, and lets those signals through.
void CatchInterrupts();

// For a host that handles signals of its own (Python keeps SIGINT): while one lives, SIGTERM
// and SIGHUP, where they would end the process as they stand, are recorded as CatchInterrupts
// records them, so that work in progress cleans up before EndByInterruption; what was there
// before is put back when it goes. A handler the host installed is left alone.
class TerminationsCaught : NoCopy {
public:
    TerminationsCaught();
    ~TerminationsCaught();

private:
    struct sigaction m_before[2]{};
    bool m_caught[2]{};
};

// The signal that arrived, or 0.
int Interruption();

// Ends the process by the signal that arrived, as it would have ended without the handler.
[[noreturn]] void EndByInterruption();
