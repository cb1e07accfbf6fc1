#pragma once

// Exit statuses of the command-line companions: 2 means nothing was done because the command
// line was wrong; 1 means the work failed on the way (an output that could not be written).
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadArguments = 2;
