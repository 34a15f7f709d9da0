/*
 * Gives the main window its normal state, then sizes it so that its outer size in twips, minus the
 * frame that the layout counts, comes out in pixels, and runs the pending events before and after.
 */
#include "WindowSize.h"

#include "mainwindow/frmMain.h"

#include <QCoreApplication>
#include <algorithm>

void resizeOuter(frmMain* window, double width, double height) {
    if (window->windowState() != Qt::WindowNoState)
        window->showNormal();
    QCoreApplication::processEvents();
    // The frame is the layout size minus the scale size; it is taken off the outer size before the
    // conversion, and a negative result is clamped to 0.
    const double frameWidth = window->LayoutWidth() - window->ScaleWidth();
    const double frameHeight = window->LayoutHeight() - window->ScaleHeight();
    window->resize(std::max(0, Twips::toPixels(width - frameWidth)),
                   std::max(0, Twips::toPixels(height - frameHeight)));
    QCoreApplication::processEvents();
}
