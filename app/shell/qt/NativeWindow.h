#pragma once

class QWidget;

// What a frame's view is shown in, and what it is made inside: a Qt widget.
namespace shell {

using NativeWindow = QWidget*;

}  // namespace shell
