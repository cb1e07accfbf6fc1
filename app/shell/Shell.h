#pragma once

// The toolkit's shell as the program's classes see it: its headers, found on the include
// path its build gives (app/shell/<toolkit>/), each checked against the shell's contract.
#include "ShellText.h"
#include "NativeWindow.h"
#include "Resources.h"
#include "Archive.h"
#include "Profile.h"
#include "Application.h"
#include "FrameWnd.h"
#include "ToolBar.h"
#include "StatusBar.h"
#include "Dialog.h"

#include "app/shell/ApplicationCore.h"
#include "app/shell/Document.h"
#include "app/shell/FrameCore.h"
#include "app/shell/HostedView.h"
#include "app/shell/PlatformView.h"

// After the toolkit's headers: the contract finds the toolkit's functions by their names.
#include "app/shell/ToolkitContract.h"

// Each check names the toolkit's class that breaks the contract.
#define ZARVEX_SHELL_CONTRACT(what, ...) \
    static_assert(__VA_ARGS__, "the toolkit's " what " breaks the shell contract (app/shell/ToolkitContract.h)")

namespace shell::contract {

ZARVEX_SHELL_CONTRACT("ShellText.h", ShellText<Text, TextList>);
ZARVEX_SHELL_CONTRACT("Resources", ShellResources<Resources, Text>);
ZARVEX_SHELL_CONTRACT("Archive", ShellArchive<Archive>);
ZARVEX_SHELL_CONTRACT("Profile", ShellProfile<Profile, Text, ProfileString, ProfileAccess>);
ZARVEX_SHELL_CONTRACT("NativeWindow.h", ShellNativeWindow<NativeWindow>);
ZARVEX_SHELL_CONTRACT("FrameWnd", ShellFrame<FrameWnd, FrameCore, Application, Resources>);
ZARVEX_SHELL_CONTRACT("ToolBar", ShellToolBar<ToolBar, FrameWnd>);
ZARVEX_SHELL_CONTRACT("StatusBar", ShellStatusBar<StatusBar, FrameWnd>);
ZARVEX_SHELL_CONTRACT("Dialog", ShellDialog<Dialog>);
ZARVEX_SHELL_CONTRACT("Application", ShellApplication<Application, ApplicationCore, Resources>);

}  // namespace shell::contract

#undef ZARVEX_SHELL_CONTRACT
