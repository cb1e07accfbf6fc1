#pragma once

// The program's resource ids: 128 names the main frame's menu, accelerators, toolbar and its
// bitmap, the application icon and the document strings; 100 is the About box, 101 the
// swarm's settings.
inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDR_ZARVEXTYPE = 129;  // the document icon
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDD_SWARM_SETTINGS = 101;

// The settings dialog's controls: an edit field for each value, in the order of the fields
// of SwarmSettingsFields, the line that names a value it cannot use, and the Defaults button.
enum SwarmSettingsControl : int {
    IDC_PARTICLES = 1001,
    IDC_TARGETS,
    IDC_SPACE,
    IDC_SEED,
    IDC_INERTIA,
    IDC_COGNITIVE,
    IDC_SOCIAL,
    IDC_MAX_SPEED,
    IDC_SETTINGS_PROBLEM,
    IDC_DEFAULTS,
};

// Where the program's resources live among the Qt resources.
inline constexpr const char* kResourceRoot = ":/zarvex/res";
