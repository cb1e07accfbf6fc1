#pragma once

// The application's message boxes as modal QMessageBoxes, captioned with the application's
// display name. Needs a QApplication; without one the text goes to standard error.
namespace platform::qt {

void InstallMessageBoxSink();

}  // namespace platform::qt
