#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The process-wide registry of window classes: what a kind of window asks of the window
// system (its own device context, redraw on resize, a background brush or none).
namespace platform {

inline constexpr std::uint32_t CS_VREDRAW = 0x0001;
inline constexpr std::uint32_t CS_HREDRAW = 0x0002;
inline constexpr std::uint32_t CS_OWNDC = 0x0020;

inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;

// The class a view gets when its creation request names none.
inline constexpr const char* kStandardViewClass = "FrameOrView";

struct WindowClass {
    std::string name;
    std::uint32_t style = 0;
    bool backgroundBrush = true;
};

// The request a window is created from; a view may change it before creation.
struct CreateStruct {
    std::uint32_t style = WS_CHILD | WS_VISIBLE;
    std::string className;
    int cx = 0;
    int cy = 0;
};

// False when no class of that name is registered.
bool GetClassInfo(const std::string& name, WindowClass* out);
// False when a class of that name exists already or the name is empty.
bool RegisterClass(const WindowClass& windowClass);

// Thrown when a window class cannot be read or registered.
class ResourceException : public std::runtime_error {
public:
    ResourceException() : std::runtime_error("A required resource was unavailable.") {}
};

}  // namespace platform
