#pragma once

// Ctrl+C, a kill or a closed terminal (SIGINT, SIGTERM, SIGHUP) while the tool works: the
// signal is only recorded, so that the work stops at the next frame and cleans up after
// itself (no temporary file left, ffmpeg stopped), and then the process ends by that signal.

// Installs the handlers, without SA_RESTART, so that a blocking call returns early, for each
// signal that was not ignored when the tool started, and lets those signals through.
void CatchInterrupts();

// The signal that arrived, or 0.
int Interruption();

// Ends the process by the signal that arrived, as it would have ended without the handler.
[[noreturn]] void EndByInterruption();
