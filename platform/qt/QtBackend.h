// The windowing of the platform on Qt 6 Widgets. A program or test that shows windows
// links layvane_platform_qt and calls this once at start-up, before its first window;
// without it, window calls answer as on a machine without a display.
#pragma once

void InstallQtBackend();
