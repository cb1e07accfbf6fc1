#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/RenderRequest.h"
#include "tools/common/ToolCommand.h"

// The command line of zarvex-render, turned into a request without touching the process or
// GL: main passes the arguments and the memory it may use. Whether GL can draw the size asked
// for is known only once GL is there (DrawableFrameSizeProblem).

struct RenderCommand : ToolCommand {
    RenderRequest request;
    PixelSizeInput size{800, 600};  // as given, judged against GL's limit once GL is there
    bool quiet = false;
};

// Arguments after the program name; "--name value" and "--name=value", the last of a repeated
// option winning, as in zarvex-swarm. A request that render/ finds cannot be made with
// memoryBudget (a swarm, frames or a GIF's palette too large) is refused.
RenderCommand ParseRenderArguments(const std::vector<std::string_view>& args,
                                   std::uint64_t memoryBudget);

std::string RenderHelp();
