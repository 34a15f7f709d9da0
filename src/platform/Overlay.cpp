#include "platform/Overlay.h"

#include <algorithm>

void MakeTransparent(QWidget* window, int alpha) {
    window->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void SetTopmost(QWidget* window, bool topmost) {
    if (bool(window->windowFlags() & Qt::WindowStaysOnTopHint) == topmost)
        return;
    // A new window flag recreates the native window, which hides it: a shown window is shown again,
    // without being activated.
    const bool wasShown = window->isVisible();
    const QRect place = window->geometry();
    const bool noActivate = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    window->setGeometry(place);
    if (wasShown)
        window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
}
