#pragma once

#include <functional>
#include <memory>

#include "platform/CommandTarget.h"

class QWidget;

// A frame's view: the command target that answers the view's commands, and the widget that
// shows it inside the frame. Deleting it takes the widget away before the view object.
namespace shell {

class HostedView {
public:
    virtual ~HostedView() = default;
    virtual platform::CommandTarget& Target() = 0;
    virtual QWidget* Widget() = 0;
};

// How a document template makes its view inside a frame: null when the view's window
// cannot be created.
using ViewClass = std::function<std::unique_ptr<HostedView>(QWidget* parent)>;

}  // namespace shell
