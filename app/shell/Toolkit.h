#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/CommandTarget.h"
#include "platform/WindowClass.h"

// Everything a toolkit gives the shell, in one place. A toolkit is a folder
// app/shell/<toolkit>/ (qt/, win32/) that its build puts on the include path, and it provides:
//
// - the types the shell's rules are written in, each in a header of that name:
//   ShellText.h     Text, TextList, kSwitchStarts, IsEmpty, TextFromUtf8 and Utf8;
//   NativeWindow.h  NativeWindow, the pointer to a window of the toolkit's;
//   Resources.h     Resources (String(id)) and StringField(text, index);
//   Archive.h       Archive (IsStoring, Failed, Write), the file a document is written to or
//                   read from;
//   Profile.h       Profile (Open, GetString, GetInt, RemoveSection, WriteString, WriteInt, Flush);
// - FrameWnd (FrameWnd.h) on FrameCore, implementing FrameToolkit below, and the control bars
//   the program's frame docks: ToolBar (CreateEx, LoadToolBar, EnableDocking) and StatusBar
//   (Create, SetIndicators);
// - Dialog (Dialog.h) on DialogCore, implementing DialogToolkit below: a modal dialog shown
//   from its resource id, its controls by id, and the end of its modal loop;
// - Application (Application.h) on ApplicationCore, implementing ApplicationToolkit below,
//   with WinMain, the whole life of the process around the toolkit's event loop;
// - the document's files (DocumentFiles.cpp): Document::OnOpenDocument and OnSaveDocument and
//   the functions declared at the end here; HostPlatformView (PlatformView.h).
//
// The sequences around these (making the main window, the view inside it, the program's
// name, the closing rule, the idle update, the messages about files, what a dialog's buttons
// do) are the shell's, in app/shell/; a toolkit writes none of them again.
#include "ShellText.h"
#include "NativeWindow.h"

namespace shell {

// A text value as the settings store holds it. `expandable` marks one the store would
// expand when read (the registry's REG_EXPAND_SZ): it is kept and written back as found.
struct ProfileString {
    Text text;
    bool expandable = false;
};

enum class ProfileAccess { Read, Write };

}  // namespace shell

#include "Resources.h"
#include "Archive.h"
#include "Profile.h"

namespace shell {

class Document;
class FrameWnd;

// A frame's view: the command target that answers the view's commands, and the toolkit's
// window that shows it inside the frame. Deleting it takes the window away before the view
// object goes.
class HostedView {
public:
    virtual ~HostedView() = default;
    virtual platform::CommandTarget& Target() = 0;
    virtual NativeWindow Window() = 0;
};

// How a document template makes its view inside a frame: null when the view's window
// cannot be created.
using ViewClass = std::function<std::unique_ptr<HostedView>(NativeWindow parent)>;

// How often, at least, the toolkit brings the bars up to date while the program runs: often
// enough that a key-state indicator follows its key at once to the eye.
inline constexpr int kIdleUpdateMs = 150;

// What a frame is made with: the view class of its template and the document it shows.
struct FrameCreateContext {
    ViewClass viewClass;
    Document* document = nullptr;
};

// What the toolkit's top-level window does for FrameCore.
class FrameToolkit {
public:
    virtual ~FrameToolkit() = default;

    // Makes the window from resource `resourceId` (its menu, accelerator table and icon) with
    // the style of `cs`, calling OnCreate(context) once the window is there. False, with what
    // was made taken away again, when the menu is missing, the window cannot be made, or
    // OnCreate refuses. Afterwards the toolkit brings the bars up to date every
    // kIdleUpdateMs at least.
    virtual bool CreateFrameWindow(unsigned resourceId, const platform::CreateStruct& cs,
                                   const FrameCreateContext& context) = 0;
    // The window a view is made inside, and making the view's window the frame's client.
    virtual NativeWindow ClientParent() = 0;
    virtual void SetClient(NativeWindow view) = 0;
    virtual void SetCaption(const Text& caption) = 0;
    // Shows the window and asks for its first paint.
    virtual void ShowWindow() = 0;
    virtual void UpdateWindow() = 0;
    // Asks the window to close, as its close box does.
    virtual void CloseWindow() = 0;
    // Queues the command; it runs when the event loop, any event loop, next gets to it.
    virtual void PostCommand(unsigned id) = 0;
    // Brings the bars' buttons and panes up to date, as the program does when idle.
    virtual void UpdateCmdUI() = 0;

protected:
    // Whether the bar with this child id is shown (null when there is no such bar), showing
    // it, and whether a lock key is on.
    virtual std::optional<bool> IsBarVisible(unsigned id) const = 0;
    virtual void ShowBar(unsigned id, bool show) = 0;
    virtual bool IsKeyLocked(unsigned indicatorId) = 0;
    // After a command ran: the toolkit may bring the bars up to date at once.
    virtual void OnCommandDone() {}
};

// What the toolkit's application object does for ApplicationCore.
class ApplicationToolkit {
public:
    virtual ~ApplicationToolkit() = default;

    // A string of the program's string table; null when there is none.
    virtual std::optional<Text> ResourceString(unsigned id) const = 0;
    virtual FrameWnd* GetMainWnd() const = 0;
    virtual void SetMainWnd(FrameWnd* frame) = 0;
    // The name a document is saved as, asked of the user; null when cancelled.
    virtual std::optional<Text> DoPromptFileName(const Text& proposed) = 0;

protected:
    // Reads the program's resources, before anything asks for them.
    virtual void LoadResources() {}
    // The name the system knows the program by, for a program whose resources name none.
    virtual Text ProgramName(const TextList& arguments) const = 0;
    // The program's name is known (GetAppName): the toolkit may show it where it shows one.
    virtual void OnAppNamed() {}
    // Ends the event loop, and so the program.
    virtual void EndEventLoop() = 0;
};

// What the toolkit's modal dialog does for DialogCore.
class DialogToolkit {
public:
    virtual ~DialogToolkit() = default;

    // The control with this id while the dialog is shown: the words of an edit field or a
    // text, and putting the focus in a field, its text selected, as the system's dialogs do.
    virtual Text GetItemText(int id) const = 0;
    virtual void SetItemText(int id, const Text& text) = 0;
    virtual void FocusItem(int id) = 0;
    // Closes the dialog; DoModal returns `result`.
    virtual void EndDialog(int result) = 0;

protected:
    // Makes the dialog of resource `templateId`, owned by the program's main window, calls
    // OnInitDialog once its controls are there and waits until the dialog is closed, giving
    // each click of a button to OnButtonClicked. Returns what closed it: EndDialog's result,
    // or IDCANCEL for Esc and the close box; -1 at once, with nothing shown, when the dialog
    // cannot be made.
    virtual int RunModal(unsigned templateId) = 0;
};

// The document's files as the toolkit's file system has them.

// The size of the regular file at `path` when it is there and may be written; null for a
// missing, read-only or other file.
std::optional<std::uint64_t> WritableFileSize(const Text& path);
// The absolute form of a path, as the document keeps it.
Text AbsolutePath(const Text& path);
// The last part of a path: a document's title.
Text FileTitle(const Text& path);
// A path as messages show it, in UTF-8.
std::string DisplayName(const Text& path);

}  // namespace shell
