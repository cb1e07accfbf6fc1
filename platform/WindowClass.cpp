#include "platform/WindowClass.h"

#include <map>

namespace platform {
namespace {

// Keyed by name; the standard view class is there from the start, as the window system's
// own classes are, so a view that names no class always finds one to copy.
std::map<std::string, WindowClass>& Registry()
{
    static std::map<std::string, WindowClass> registry = [] {
        std::map<std::string, WindowClass> classes;
        classes.emplace(kStandardViewClass,
                        WindowClass{kStandardViewClass, CS_HREDRAW | CS_VREDRAW, true});
        return classes;
    }();
    return registry;
}

}  // namespace

bool GetClassInfo(const std::string& name, WindowClass* out)
{
    const auto& registry = Registry();
    const auto it = registry.find(name);
    if (it == registry.end())
        return false;
    if (out)
        *out = it->second;
    return true;
}

bool RegisterClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty())
        return false;
    return Registry().emplace(windowClass.name, windowClass).second;
}

}  // namespace platform
