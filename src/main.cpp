#include "Entry.h"
#include "platform/DesktopEntry.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/SessionEnd.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    // Nothing is read from the command line, Qt's own options included: Qt gets the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    // Decoded while the main window is made and mapped; started once Qt's application object
    // exists, so that the decoding thread finds Qt's image support set up.
    DecodeLoginPicturesAhead();
    // The window class (WM_CLASS "kestrova", "kestrova") comes from the application name, which the
    // desktop entry names in StartupWMClass; the entry's own name is the desktop file name. Taskbars
    // and docks tie the running windows to the launcher by either.
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.vorlix.Kestrova"));
    tieWindowsToDesktopEntry();
    // The launcher's icon from the installed icon theme, in every size it holds; the built-in picture
    // where the program runs uninstalled.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("kestrova"), QIcon(QStringLiteral(":/pictures/icon.png"))));
    // The program ends when its last window is unloaded, hidden ones included.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    // A signal or the desktop session's end closes the windows as the student would.
    SessionEnd::install();
    Main();
    // Main returns once the main window is shown; when it could not be, no window is loaded and the run ends.
    if (Forms::loaded().isEmpty())
        return 0;
    return QApplication::exec();
}
