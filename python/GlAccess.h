#pragma once

#include <functional>
#include <memory>

// GL in a Python process. Every frame and film of the module is drawn on one thread of its
// own: Mesa (through libglvnd) leaves the second thread that ever makes a context current
// with a dispatch table that fails every call, and the view's draw guard, one flag for the
// process, then stops all drawing for good. So any Python thread may ask for a frame; the GL
// thread draws it.
//
// GL does not survive a fork: Mesa's threads, the GL thread among them, stay with the parent,
// and a child that touched the display it inherited would wait for them for good. A process
// forked after GL was started refuses at once instead.

// Runs `task` on the GL thread and waits for it, with the GIL let go; an exception it throws
// is thrown here. Called with the GIL held. While the task runs, `poll` (if any) is called
// every few milliseconds with the GIL held, to look for Ctrl+C. Throws std::runtime_error in
// a forked child.
void OnGlThread(const std::function<void()>& task, const std::function<void()>& poll = {});

// Destroys what holds GL objects (a frame source) on the GL thread, waiting for it with the
// GIL let go; in a forked child never, as GL there would hang. Called with the GIL held.
void DestroyOnGlThread(std::shared_ptr<void> holder);
