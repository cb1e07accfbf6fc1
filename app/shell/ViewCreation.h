#pragma once

#include "platform/MessageBox.h"
#include "platform/WindowClass.h"

namespace shell {

// Runs a step that creates a view's window, and returns its result. A window class that
// cannot be registered ends the window's creation, as a failed OnCreate does, after saying
// why: the step's empty result instead.
template <class Step>
auto CreatingViewWindow(Step&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const platform::ResourceException& e) {
        platform::ShowMessageBox(e.what(), platform::MessageIcon::Exclamation);
        return {};
    }
}

}  // namespace shell
