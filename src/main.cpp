#include "Entry.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Nothing is read from the command line, Qt's own options included: Qt gets the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    // Decoded while the main window is made and mapped; started once Qt's application object
    // exists, so that the decoding thread finds Qt's image support set up.
    DecodeLoginPicturesAhead();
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
