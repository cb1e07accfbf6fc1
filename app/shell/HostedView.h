#pragma once

#include <functional>
#include <memory>

#include "platform/CommandTarget.h"

// The toolkit's own, from its folder on the include path.
#include "NativeWindow.h"

// A frame's view: the command target that answers the view's commands, and the toolkit's
// window that shows it inside the frame. Deleting it takes the window away before the view
// object goes.
namespace shell {

class HostedView {
public:
    virtual ~HostedView() = default;
    virtual platform::CommandTarget& Target() = 0;
    virtual NativeWindow Window() = 0;
};

// How a document template makes its view inside a frame: null when the view's window
// cannot be created.
using ViewClass = std::function<std::unique_ptr<HostedView>(NativeWindow parent)>;

}  // namespace shell
