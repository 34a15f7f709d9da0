#include "Entry.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    // The program ends when its last window is unloaded, hidden ones included.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    Main();
    // Main returns once the main window is shown; when it could not be, no window is loaded and the run ends.
    if (Forms::loaded().isEmpty())
        return 0;
    return QApplication::exec();
}
