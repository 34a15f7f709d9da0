#include "Entry.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Nothing is read from the command line, Qt's own options included: Qt gets the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    DecodeLoginPicturesAhead();
    QApplication app(qtArgc, argv);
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
