#include "WindowSize.h"

#include "platform/Forms.h"

#include <QCoreApplication>

void resizeOuter(Form* window, double width, double height) {
    if (window->windowState() != Qt::WindowNoState)
        window->showNormal();
    QCoreApplication::processEvents();
    window->Move(window->Left(), window->Top(), width, height);
    QCoreApplication::processEvents();
}
