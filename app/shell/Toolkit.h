#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CommandTarget.h"
#include "platform/WindowClass.h"

// Everything a toolkit gives the shell, in one place. The shell's rules (app/shell/*.cpp) are
// standard C++, built once into app_shell_core, and reach the toolkit only through what is
// declared here. A toolkit is a folder app/shell/<toolkit>/ (qt/, win32/) whose library,
// app_shell, links app_shell_core and provides:
//
// - FrameWnd (FrameWnd.h) on FrameCore, implementing FrameToolkit below, and the control bars
//   the program's frame docks: ToolBar (CreateEx, LoadToolBar, EnableDocking) and StatusBar
//   (Create, SetIndicators);
// - Dialog (Dialog.h) on DialogCore, implementing DialogToolkit below: a modal dialog shown
//   from its resource id, its controls by id, and the end of its modal loop;
// - Application (Application.h) on ApplicationCore, implementing ApplicationToolkit below,
//   with WinMain, the whole life of the process around the toolkit's event loop, its
//   resources, and its settings store: a Profile below, opened by OpenSettings;
// - the document's files (DocumentFiles.cpp): Document::OnOpenDocument and OnSaveDocument,
//   each with an Archive below over the toolkit's file, and the functions declared at the end
//   here; HostPlatformView (PlatformView.h).
//
// Its strings cross into the shell as Text (Text.h), UTF-16 on every toolkit, and its windows
// as NativeWindow, each converted at the toolkit's edge in one place.
//
// The sequences around these (making the main window, the view inside it, the program's
// name, the closing rule, the idle update, the messages about files, what a dialog's buttons
// do, the recent files and the settings kept) are the shell's, in app/shell/; a toolkit
// writes none of them again.
#include "app/shell/Text.h"

namespace shell {

// A window of the toolkit's (a QWidget, an HWND), which the shell only passes along: the
// toolkit that made it is the one that looks inside.
class NativeWindow {
public:
    NativeWindow() = default;
    explicit NativeWindow(void* handle) : m_handle(handle) {}
    void* Handle() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    bool operator==(const NativeWindow&) const = default;

private:
    void* m_handle = nullptr;
};

// A text value as the settings store holds it. `expandable` marks one the store would
// expand when read (the registry's REG_EXPAND_SZ): it is kept and written back as found.
struct ProfileString {
    Text text;
    bool expandable = false;
};

enum class ProfileAccess { Read, Write };

// The program's settings store (a settings file, a registry key): values in sections, each
// under an entry name.
class Profile {
public:
    virtual ~Profile() = default;

    // Null for a value that is missing or not text (a number, say).
    virtual std::optional<ProfileString> GetString(const Text& section, const Text& entry) const = 0;
    // Null for a value that is missing or not a number.
    virtual std::optional<int> GetInt(const Text& section, const Text& entry) const = 0;
    virtual void RemoveSection(const Text& section) = 0;
    // Failures are silent: the value is simply not kept.
    virtual void WriteString(const Text& section, const Text& entry, const ProfileString& value) = 0;
    virtual void WriteInt(const Text& section, const Text& entry, int value) = 0;
    // Writes what has changed; the store exists afterwards even when nothing was put in it.
    virtual void Flush() = 0;
};

// The file a document is written to or read from. A write that does not go through in full
// (a full disk, a file-size limit) marks the archive failed for good, and the save is
// abandoned.
class Archive {
public:
    explicit Archive(bool storing) : m_storing(storing) {}
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    virtual ~Archive() = default;

    bool IsStoring() const { return m_storing; }
    bool Write(std::string_view bytes)
    {
        if (!m_failed)
            m_failed = !WriteAll(bytes);
        return !m_failed;
    }
    bool Failed() const { return m_failed; }

protected:
    // Puts all the bytes in the file; false when some did not go.
    virtual bool WriteAll(std::string_view bytes) = 0;

private:
    bool m_storing;
    bool m_failed = false;
};

class Document;
class FrameCore;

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
    // The toolkit's Application narrows these to its FrameWnd.
    virtual FrameCore* GetMainWnd() const = 0;
    virtual void SetMainWnd(FrameCore* frame) = 0;
    // The name a document is saved as, asked of the user; null when cancelled.
    virtual std::optional<Text> DoPromptFileName(const Text& proposed) = 0;
    // The characters that start a switch on the command line ("-", and "/" where the system
    // takes it so).
    virtual std::string_view SwitchStarts() const = 0;

protected:
    // Reads the program's resources, before anything asks for them.
    virtual void LoadResources() {}
    // The name the system knows the program by, for a program whose resources name none.
    virtual Text ProgramName(const TextList& arguments) const = 0;
    // The program's name is known (GetAppName): the toolkit may show it where it shows one.
    virtual void OnAppNamed() {}
    // Ends the event loop, and so the program.
    virtual void EndEventLoop() = 0;
    // The settings store kept under the organisation's and the program's names. Null when
    // either name is empty, or when the store cannot be read (Read: one read only in part
    // counts as unreadable too) or made (Write).
    virtual std::unique_ptr<Profile> OpenSettings(const Text& organisation, const Text& appName,
                                                  ProfileAccess access) const = 0;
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

// The document's files as the toolkit's file system has them. Free functions, bound when the
// program is linked (a build has one toolkit): a document and the recent-file list need them
// with or without an application object, as do the tests that make either alone.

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
