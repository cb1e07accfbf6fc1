#pragma once

#include <string>

// Message boxes on screen: MessageBoxA, owned by the active window, with `caption` as title.
namespace platform::win32 {

void InstallMessageBoxSink(std::string caption);

}  // namespace platform::win32
