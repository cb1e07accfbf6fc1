#pragma once

struct HWND__;

// What a frame's view is shown in, and what it is made inside: a window of the system's.
namespace shell {

using NativeWindow = HWND__*;

}  // namespace shell
