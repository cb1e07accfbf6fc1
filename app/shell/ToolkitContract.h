#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/CommandTarget.h"

// What a toolkit's shell must provide, for app/shell/'s shared sources and the program's
// classes to build on it. A toolkit is a folder app/shell/<toolkit>/ that its build puts on
// the include path; app/shell/Toolkit.h includes its headers and checks each against the
// concept of the same name here, so that a missing or mistyped member fails the build there
// with a message that names the contract.
//
// Besides the types below, the toolkit defines HostPlatformView (PlatformView.h), the file
// functions Document.h declares (WritableFileSize, AbsolutePath, FileTitle, DisplayName) and
// the members it declares of Document (OnOpenDocument, OnSaveDocument) and Archive; a missing
// one fails the link.
namespace shell::contract {

// ShellText.h: Text (names, titles, paths), TextList, kSwitchStarts and the conversions.
template <class Text, class TextList, class Bytes = const char*>
concept ShellText =
    std::regular<Text> && requires(const Text& text, Bytes utf8, TextList list, std::size_t i) {
        { IsEmpty(text) } -> std::same_as<bool>;
        { TextFromUtf8(utf8) } -> std::same_as<Text>;
        { Utf8(text) } -> std::same_as<std::string>;
        { text + text } -> std::convertible_to<Text>;
        { list[i] } -> std::convertible_to<const Text&>;
        list.push_back(text);
        { list.size() } -> std::convertible_to<std::size_t>;
        { kSwitchStarts } -> std::convertible_to<std::string_view>;
    };

// Resources.h: the program's string table, and a field of one of its strings.
template <class Resources, class Text>
concept ShellResources = requires(const Resources& resources, unsigned id, const Text& text) {
    { resources.String(id) } -> std::same_as<std::optional<Text>>;
    { StringField(text, 0) } -> std::convertible_to<Text>;
};

// Archive.h: the file a document's Serialize writes to or reads from.
template <class Archive>
concept ShellArchive = requires(const Archive& archive) {
    { archive.IsStoring() } -> std::same_as<bool>;
    { archive.Failed() } -> std::same_as<bool>;
};

// Profile.h: the settings store under the organisation's and the program's names.
template <class Profile, class Text, class ProfileString, class ProfileAccess>
concept ShellProfile = requires(Profile& profile, const Profile& stored, const Text& name,
                                const ProfileString& value, ProfileAccess access) {
    { Profile::Open(name, name, access) } -> std::same_as<std::unique_ptr<Profile>>;
    { stored.GetString(name, name) } -> std::same_as<std::optional<ProfileString>>;
    { stored.GetInt(name, name) } -> std::same_as<std::optional<int>>;
    profile.RemoveSection(name);
    profile.WriteString(name, name, value);
    profile.WriteInt(name, name, 0);
    profile.Flush();
};

// NativeWindow.h: the toolkit's handle of a window (a frame's view is shown in one and made
// inside one), a pointer so that the shared headers need only its declaration.
template <class NativeWindow>
concept ShellNativeWindow = std::is_pointer_v<NativeWindow> && std::default_initializable<NativeWindow>;

// FrameWnd.h: the main window on FrameCore, made from its resource.
template <class FrameWnd, class FrameCore, class Application, class Resources>
concept ShellFrame =
    std::derived_from<FrameWnd, FrameCore> && !std::is_abstract_v<FrameWnd> &&
    requires(FrameWnd& frame, unsigned id, Application* app, const typename FrameCore::CreateContext& context) {
        { frame.LoadFrame(id, app, context) } -> std::same_as<bool>;
        { frame.OnCreate(context) } -> std::same_as<int>;
        frame.ShowWindow();
        frame.UpdateWindow();
        frame.PostCommand(id);
        frame.UpdateCmdUI();
        frame.OnUpdateFrameTitle();
        { frame.GetResources() } -> std::same_as<const Resources&>;
    };

// ToolBar.h and StatusBar.h: the bars a frame docks.
template <class ToolBar, class FrameWnd>
concept ShellToolBar = requires(ToolBar& bar, FrameWnd* frame, std::uint32_t style, unsigned id) {
    { bar.CreateEx(frame, style, style) } -> std::same_as<bool>;
    { bar.LoadToolBar(id) } -> std::same_as<bool>;
    bar.EnableDocking(style);
};

template <class StatusBar, class FrameWnd>
concept ShellStatusBar = requires(StatusBar& bar, FrameWnd* frame, std::uint32_t style, const unsigned* ids) {
    { bar.Create(frame, style) } -> std::same_as<bool>;
    { bar.SetIndicators(ids, 1) } -> std::same_as<bool>;
};

// Dialog.h: a modal dialog from a dialog resource.
template <class Dialog>
concept ShellDialog = std::constructible_from<Dialog, unsigned> && requires(Dialog& dialog) {
    { dialog.DoModal() } -> std::convertible_to<int>;
};

// Application.h: the application object on ApplicationCore, with the event loop.
template <class Application, class ApplicationCore, class Resources>
concept ShellApplication =
    std::derived_from<Application, ApplicationCore> && !std::is_abstract_v<Application> &&
    std::constructible_from<Application, const char*> &&
    requires(Application& app, int argc, char** argv, const char* version) {
        { app.WinMain(argc, argv) } -> std::same_as<int>;
        app.SetAppVersion(version);
        app.OnMainWindowClosed();
        { app.GetResources() } -> std::same_as<const Resources&>;
    };

}  // namespace shell::contract
