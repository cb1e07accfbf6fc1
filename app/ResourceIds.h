#pragma once

// The program's resource ids: 128 names the main frame's menu, accelerators, toolbar and its
// bitmap, the application icon and the document strings; 100 is the About box.
inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDR_ZARVEXTYPE = 129;  // the document icon
inline constexpr unsigned IDD_ABOUTBOX = 100;

// Where the program's resources live among the Qt resources.
inline constexpr const char* kResourceRoot = ":/zarvex/res";
