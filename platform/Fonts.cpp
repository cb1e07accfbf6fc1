/*
 * Keeps one process-wide font factory and routes each font request to it; while none is installed,
 * a request yields null.
 */
#include "platform/Fonts.h"

#include <utility>

namespace platform {
namespace {

FontFactory& Factory()
{
    static FontFactory factory;
    return factory;
}

}  // namespace

FontFactory SetFontFactory(FontFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<Font> CreateFontIndirect(const LogFont& logFont)
{
    if (!Factory())
        return nullptr;
    return Factory()(logFont);
}

}  // namespace platform
