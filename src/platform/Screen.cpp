#include "platform/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <cstdlib>

namespace {
int currentPointer = MousePointer::vbDefault;
// The pointer that Qt shows (its override cursor): only set while a window is visible, since no
// one sees a pointer over none, and setting the first one loads the pointer theme.
int shownPointer = MousePointer::vbDefault;
void (*endHandler)() = nullptr;

bool anyWindowVisible() {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

void showPointer();

// While a pointer waits for a window, the first window that shows takes it.
class PointerWaiting : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            showPointer();
        return false;
    }
};
PointerWaiting* waiting = nullptr;

void stopWaiting() {
    if (!waiting)
        return;
    qApp->removeEventFilter(waiting);
    delete waiting;
    waiting = nullptr;
}

void showPointer() {
    if (!qApp || currentPointer == shownPointer) {
        stopWaiting();
        return;
    }
    if (currentPointer != MousePointer::vbDefault && !anyWindowVisible()) {
        if (!waiting) {
            waiting = new PointerWaiting;
            qApp->installEventFilter(waiting);
        }
        return;
    }
    stopWaiting();
    if (shownPointer != MousePointer::vbDefault)
        QApplication::restoreOverrideCursor();
    shownPointer = currentPointer;
    if (currentPointer == MousePointer::vbHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (currentPointer != MousePointer::vbDefault)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}
} // namespace

void Screen::setMousePointer(int pointer) {
    if (pointer == currentPointer)
        return;
    currentPointer = pointer;
    showPointer();
}

int Screen::mousePointer() {
    return currentPointer;
}

void Program::End() {
    if (endHandler)
        endHandler();
    std::_Exit(0);
}

void Program::setEndHandler(void (*handler)()) {
    endHandler = handler;
}
