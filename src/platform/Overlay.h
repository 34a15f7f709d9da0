#pragma once

#include <QWidget>

// The translucent topmost set-up of the overlay windows.

// Makes a window translucent at the given alpha (0 to 255): the whole window, background and text
// alike, is drawn at that opacity. A desktop shows it through its compositor; one without a
// compositor draws the window opaque. The window stays open to the mouse.
void MakeTransparent(QWidget* window, int alpha);

// Puts a window into the topmost band or takes it out of it, without moving, resizing, showing or
// activating it.
void SetTopmost(QWidget* window, bool topmost);
