#pragma once

// A frame's view (HostedView) and how a template makes one (ViewClass), which the toolkit's
// windows show: part of what a toolkit gives the shell.
#include "app/shell/Toolkit.h"
