/*
 * Supplies the default message handling of a view: creation succeeds, and the erase and cursor
 * handlers return false, claiming nothing as handled.
 */
#include "platform/View.h"

namespace platform {

bool View::PreCreateWindow(CreateStruct& cs)
{
    if (cs.className.empty())
        cs.className = kStandardViewClass;
    return true;
}

int View::OnCreate(const CreateStruct&) { return 0; }
void View::OnDestroy() {}
bool View::OnEraseBkgnd() { return false; }
void View::OnSize(unsigned, int, int) {}
bool View::OnSetCursor(unsigned, unsigned) { return false; }
void View::OnTimer(unsigned) {}

}  // namespace platform
