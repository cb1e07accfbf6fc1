#pragma once

// The framework's standard command ids the shell itself handles (ID_FILE_SAVE, ID_APP_EXIT,
// ID_VIEW_TOOLBAR ...) and its strings' ids, written once with the program's in
// app/res/commands.json; its control-bar ids, with the values the resources give them.
#include "platform/MessageBox.h"
#include "zarvex/CommandIds.h"

namespace shell {

// A bar's child id is the command that shows and hides it.
inline constexpr unsigned AFX_IDW_TOOLBAR = ID_VIEW_TOOLBAR;
inline constexpr unsigned AFX_IDW_STATUS_BAR = ID_VIEW_STATUS_BAR;

// A dialog's OK and Cancel buttons, and what DoModal returns for them: the ids of the
// message box's buttons of those names. (<windows.h> makes macros of both names, with the
// same values: a source that includes it does so after this header.)
using platform::IDCANCEL;
using platform::IDOK;

}  // namespace shell
