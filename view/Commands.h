#pragma once

// The animation commands the swarm view answers. The toolbar sends them; the shell's
// resources use the same numbers for the buttons and their status-bar prompts.
inline constexpr unsigned ID_PLAY = 32771;
inline constexpr unsigned ID_PAUSE = 32772;
inline constexpr unsigned ID_STOP = 32774;
inline constexpr unsigned ID_RESET = 32775;
inline constexpr unsigned ID_ROTATE = 32776;
