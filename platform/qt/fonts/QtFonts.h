#pragma once

// System fonts for the platform layer, found and rendered through Qt (fontconfig underneath).
// This header needs no Qt: tools and tests that only want fonts include it as it is.
namespace platform::qt {

// Installs the Qt font factory (platform::SetFontFactory). Fonts are made only while a
// QGuiApplication exists; without one the factory makes none. Also makes sure that Arial,
// Times New Roman and Courier New find their metric-compatible Liberation faces.
void InstallFontFactory();

// For programs without a window of their own: creates a QGuiApplication on the
// "offscreen" platform when no application object exists yet; it lives until the process
// ends. True when a QGuiApplication exists afterwards (false when some other kind of
// application object was there first).
bool EnsureGuiApplication();

}  // namespace platform::qt
