/*
 * Pairs a platform::View with the Win32 child window that shows it, so that a frame can own both
 * as one HostedView. HostPlatformView builds the pair first and creates the system window second.
 */
#include "app/shell/PlatformView.h"

#include "app/shell/ViewCreation.h"
#include "Win32Types.h"
#include "platform/win32/Win32Window.h"

namespace shell {

namespace {

class PlatformHostedView : public HostedView {
public:
    explicit PlatformHostedView(std::unique_ptr<platform::View> view)
        : m_view(std::move(view)), m_window(std::make_unique<platform::win32::Win32Window>(*m_view))
    {
    }
    // The window goes first: the view hears OnDestroy while it still exists.
    ~PlatformHostedView() override { m_window.reset(); }

    bool Create(NativeWindow parent)
    {
        platform::CreateStruct request;
        return m_window->create(request, ToHwnd(parent), std::string());
    }
    platform::CommandTarget& Target() override { return *m_view; }
    NativeWindow Window() override { return FromHwnd(m_window->handle()); }

private:
    // Must stay declared before m_window, whose constructor takes *m_view: members are initialised
    // in the order of declaration.
    std::unique_ptr<platform::View> m_view;
    std::unique_ptr<platform::win32::Win32Window> m_window;
};

}  // namespace

std::unique_ptr<HostedView> HostPlatformView(std::unique_ptr<platform::View> view, NativeWindow parent)
{
    auto hosted = std::make_unique<PlatformHostedView>(std::move(view));
    // On failure `hosted` goes out of scope and takes the view with it.
    if (!CreatingViewWindow([&] { return hosted->Create(parent); }))
        return nullptr;
    return hosted;
}

}  // namespace shell
