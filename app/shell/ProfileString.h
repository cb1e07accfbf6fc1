#pragma once

// ProfileString and ProfileAccess, the settings store's terms: part of what a toolkit gives
// the shell.
#include "app/shell/Toolkit.h"
