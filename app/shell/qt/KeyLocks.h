#pragma once

#include <optional>

// Whether Caps Lock, Num Lock and Scroll Lock are on: Caps and Num Lock as the display's
// keyboard lights show them, Scroll Lock as its key was toggled.
namespace shell {

struct KeyLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Null where the window system does not say (no X11 display, no keyboard extension).
std::optional<KeyLocks> QueryKeyLocks();

}  // namespace shell
