#pragma once

// Private to the backend; include after WinApi.h.

namespace platform::win32 {

// The window procedure of every class this backend registers: it hands each message to the
// Win32Window that created the window.
LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::win32
