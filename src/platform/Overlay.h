#pragma once

#include <QWidget>

// The translucent topmost set-up of the overlay windows.

// Makes a window an overlay over the video: borderless, without a taskbar button, never taking the
// focus, and left alone by the window manager, so that the desktop offers no way to close, move,
// resize or minimise it. Its type tells the window manager and the compositor that it is a passive
// notice over other windows, and it asks the compositor for no drop shadow. It stays open to the
// mouse. Call it in the window's constructor.
void MakeOverlayWindow(QWidget* window);

// Makes a window translucent at the given alpha (0 to 255): the whole window, background and text
// alike, is drawn at that opacity. A desktop shows it through its compositor; one without a
// compositor draws the window opaque. The window stays open to the mouse.
void MakeTransparent(QWidget* window, int alpha);

// Puts a window into the topmost band or takes it out of it, without moving, resizing, showing or
// activating it.
void SetTopmost(QWidget* window, bool topmost);

// Takes back what others on the desktop may have done to an overlay: a window that the program
// shows but that is not on the screen (unmapped from outside, hidden, minimised) is shown again,
// without being activated, and its opacity and its hints to the compositor are written again.
void RestoreOverlay(QWidget* window);
