#pragma once

#include <functional>
#include <memory>

#include "platform/CommandTarget.h"

struct HWND__;

// A frame's view: the command target that answers the view's commands, and the child window
// that shows it in the frame's client area. Deleting it destroys the window before the view
// object goes.
namespace shell {

class HostedView {
public:
    virtual ~HostedView() = default;
    virtual platform::CommandTarget& Target() = 0;
    virtual HWND__* Window() = 0;
};

// How a document template makes its view inside a frame: null when the view's window
// cannot be created.
using ViewClass = std::function<std::unique_ptr<HostedView>(HWND__* parent)>;

}  // namespace shell
