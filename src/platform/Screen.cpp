#include "platform/Screen.h"

#include <QApplication>
#include <QCursor>
#include <cstdlib>

namespace {
int currentPointer = MousePointer::vbDefault;
void (*endHandler)() = nullptr;
} // namespace

void Screen::setMousePointer(int pointer) {
    if (pointer == currentPointer)
        return;
    if (currentPointer != MousePointer::vbDefault && qApp)
        QApplication::restoreOverrideCursor();
    currentPointer = pointer;
    if (pointer == MousePointer::vbHourglass && qApp)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (pointer != MousePointer::vbDefault && qApp)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

int Screen::mousePointer() { return currentPointer; }

void Program::End() {
    if (endHandler)
        endHandler();
    std::_Exit(0);
}

void Program::setEndHandler(void (*handler)()) { endHandler = handler; }
