#pragma once

#include "platform/MessageBox.h"

// The application's message boxes as modal QMessageBoxes, captioned with the application's
// display name. Needs a QApplication; without one the text goes to standard error.
namespace platform::qt {

MessageBoxSink ScreenMessageBoxSink();
// Installs it for the rest of the process: for programs, whose boxes are always on screen.
void InstallMessageBoxSink();

}  // namespace platform::qt
