#pragma once

#include <functional>
#include <string>

#include "platform/headless/Frame.h"

class OutputFile;

// Encodes the frame as an RGB PNG (through QImage), in memory: a file then sees only whole
// writes, each checked, and a full disk is one error line of ours rather than the encoder's.
// False, with the reason as one line, when it cannot be encoded.
bool EncodePng(const platform::headless::Frame& frame, std::string& png, std::string& error);

// Encodes the frame into the output's temporary and commits it, flushed to the disk when
// `syncToDisk`. False, with the reason as one line, when it cannot be written, or when `stop`
// says so before the commit; the temporary is then gone and the target untouched.
bool WritePng(const platform::headless::Frame& frame, OutputFile& output, std::string& error,
              bool syncToDisk = true, const std::function<bool()>& stop = {});
