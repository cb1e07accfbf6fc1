#pragma once

// The shell as the program's classes see it: the shared core and the toolkit's classes on
// it, whose obligations app/shell/Toolkit.h lists.
#include "app/shell/Toolkit.h"

#include "Application.h"
#include "FrameWnd.h"
#include "ToolBar.h"
#include "StatusBar.h"
#include "Dialog.h"

#include "app/shell/ApplicationCore.h"
#include "app/shell/DialogCore.h"
#include "app/shell/Document.h"
#include "app/shell/FrameCore.h"
#include "app/shell/HostedView.h"
#include "app/shell/PlatformView.h"
