#pragma once

// The commands the swarm view answers (ID_PLAY, ID_PAUSE, ID_STOP, ID_RESET, ID_ROTATE,
// ID_TRAILS). The toolbar sends them; their numbers are written once, in
// app/res/commands.json, with the resources that give the buttons and prompts the same ones.
#include "zarvex/CommandIds.h"
