#pragma once

#include "app/shell/Toolkit.h"

namespace shell {

// A text value as the settings store holds it. `expandable` marks one the store would
// expand when read (the registry's REG_EXPAND_SZ): it is kept and written back as found.
struct ProfileString {
    Text text;
    bool expandable = false;
};

enum class ProfileAccess { Read, Write };

}  // namespace shell
