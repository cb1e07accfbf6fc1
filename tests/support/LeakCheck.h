#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

// Looks for leaks once the tests have run, while the application and its display still
// stand, rather than at exit: closing the display unloads the system's GL driver, and memory
// that the driver still refers to from its own data would then look lost, with no name left
// on the code that took it. Whatever a test leaked is lost by now already. A leak ends the
// process with the sanitizer's failure status; without the sanitizer this does nothing.
inline void CheckLeaksNow()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

}  // namespace testsupport
