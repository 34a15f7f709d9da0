#pragma once

// Ties every top-level window of the program to its desktop entry, the one that
// QGuiApplication::desktopFileName() names (without ".desktop"), so that taskbars, docks and the
// application switcher show the launcher's name and icon for it. Qt gives the name to a Wayland
// desktop itself; on X11 each window is labelled as GTK and KDE programs label theirs
// (_GTK_APPLICATION_ID, _KDE_NET_WM_DESKTOP_FILE) before it is mapped. Call once, after the
// QGuiApplication is made; elsewhere than on X11 it does nothing.
void tieWindowsToDesktopEntry();
