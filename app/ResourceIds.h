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
inline constexpr int IDC_PARTICLES = 1001;
inline constexpr int IDC_TARGETS = 1002;
inline constexpr int IDC_SPACE = 1003;
inline constexpr int IDC_SEED = 1004;
inline constexpr int IDC_INERTIA = 1005;
inline constexpr int IDC_COGNITIVE = 1006;
inline constexpr int IDC_SOCIAL = 1007;
inline constexpr int IDC_MAX_SPEED = 1008;
inline constexpr int IDC_SETTINGS_PROBLEM = 1009;
inline constexpr int IDC_DEFAULTS = 1010;

// Where the program's resources live among the Qt resources.
inline constexpr const char* kResourceRoot = ":/zarvex/res";
