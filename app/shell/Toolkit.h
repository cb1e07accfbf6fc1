#pragma once

// The toolkit's shell as the program's classes see it: its headers, found on the include
// path its build gives (app/shell/<toolkit>/), each checked against the shell's contract.
#include "ShellText.h"
#include "Resources.h"
#include "Archive.h"
#include "Profile.h"
#include "HostedView.h"
#include "Application.h"
#include "FrameWnd.h"
#include "ToolBar.h"
#include "StatusBar.h"
#include "Dialog.h"
#include "PlatformView.h"

#include "app/shell/ApplicationCore.h"
#include "app/shell/Document.h"
#include "app/shell/FrameCore.h"

// After the toolkit's headers: the contract finds the toolkit's functions by their names.
#include "app/shell/ToolkitContract.h"

namespace shell::contract {

static_assert(ShellText<Text, TextList>,
              "the toolkit's ShellText.h breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellResources<Resources, Text>,
              "the toolkit's Resources breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellArchive<Archive>,
              "the toolkit's Archive breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellProfile<Profile, Text, ProfileString, ProfileAccess>,
              "the toolkit's Profile breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellHostedView<HostedView>,
              "the toolkit's HostedView breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellFrame<FrameWnd, FrameCore, Application, Resources>,
              "the toolkit's FrameWnd breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellToolBar<ToolBar, FrameWnd>,
              "the toolkit's ToolBar breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellStatusBar<StatusBar, FrameWnd>,
              "the toolkit's StatusBar breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellDialog<Dialog>,
              "the toolkit's Dialog breaks the shell contract (app/shell/ToolkitContract.h)");
static_assert(ShellApplication<Application, ApplicationCore, Resources>,
              "the toolkit's Application breaks the shell contract (app/shell/ToolkitContract.h)");

}  // namespace shell::contract
