#include "app/ProgramMain.h"

#include "app/CZarvexApp.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Mesa's software renderer frees and allocates frame-sized buffers on every frame. By default
// glibc hands such blocks back to the kernel at once, and every frame then pays for thousands
// of fresh page faults: on a machine without a GPU the animation then gets about 16 of its 20
// frames a second. Keeping freed memory in the process costs nothing in peak memory, since
// the same blocks come back a frame later.
void KeepFreedMemoryForTheNextFrame()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);   // the largest glibc allows
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace

int RunZarvex(CZarvexApp& app, int argc, char** argv)
{
    KeepFreedMemoryForTheNextFrame();
    return app.WinMain(argc, argv);
}
