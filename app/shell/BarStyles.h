/*
 * Single-bit style constants that callers join with | in a 32-bit word, plus a few ready-made
 * combinations.
 */
#pragma once

#include <cstdint>

#include "platform/WindowClass.h"

// Style bits of control bars, with the values resources and frames write them with.
namespace shell {

using platform::WS_CHILD;
using platform::WS_VISIBLE;

inline constexpr std::uint32_t TBSTYLE_FLAT = 0x0800;

inline constexpr std::uint32_t CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr std::uint32_t CBRS_TOOLTIPS = 0x0010;
inline constexpr std::uint32_t CBRS_FLYBY = 0x0020;
inline constexpr std::uint32_t CBRS_BORDER_TOP = 0x0200;
inline constexpr std::uint32_t CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr std::uint32_t CBRS_ALIGN_LEFT = 0x1000;
inline constexpr std::uint32_t CBRS_ALIGN_TOP = 0x2000;
inline constexpr std::uint32_t CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr std::uint32_t CBRS_ALIGN_BOTTOM = 0x8000;
// The four side bits together (0x1000 | 0x2000 | 0x4000 | 0x8000), for use as a mask.
inline constexpr std::uint32_t CBRS_ALIGN_ANY = 0xF000;
inline constexpr std::uint32_t CBRS_GRIPPER = 0x00400000;

// A bar along one side draws its border on the opposite edge: top is 0x2000 | 0x0800 = 0x2800.
inline constexpr std::uint32_t CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr std::uint32_t CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

}  // namespace shell
