#pragma once

#include <optional>

#include "platform/PixelFormat.h"

namespace platform::headless {

// What a headless window's device context gets wrong on purpose, so that every failure
// path of a GL view can be driven by a test. The default plan fails nothing.
struct FailurePlan {
    bool failChoose = false;         // choosePixelFormat returns 0
    bool failSet = false;            // setPixelFormat fails; no format is set
    bool failDescribe = false;       // describePixelFormat returns 0 for every format
    bool failCreateContext = false;  // createContext returns null
    // Every format is described as this, while the real format still renders: how a test
    // shows the view a palette display (3-3-2 with PFD_NEED_PALETTE) it cannot have here.
    std::optional<PixelFormatDescriptor> describeAs;
};

}  // namespace platform::headless
