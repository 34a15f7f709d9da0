/*
 * Starts the program. Main sets the start-up values of Module1 and shows the main window, catching
 * any error into a critical message box. DecodeLoginPicturesAhead picks the school's look by the
 * same school-code rule and starts decoding its login pictures ahead of use.
 */
#include "Entry.h"

#include "mainwindow/TenantTable.h"
#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "startup/Module1.h"

namespace {
// The build's school code: a build with a branch code runs as "W" followed by it.
QString schoolCodeOfBuild() {
    return buildSettings().branchCode.isEmpty() ? buildSettings().schoolCode
                                                : QStringLiteral("W") + buildSettings().branchCode;
}
} // namespace

void DecodeLoginPicturesAhead() {
    const TenantTable::Look& look = TenantTable::serverRow(schoolCodeOfBuild()).look;
    decodeAhead({look.background, look.skin.panelPicture, look.skin.loginBox});
}

void Main() {
    using namespace Module1;
    try {
        ServerCheckEnabled = true;
        ShowWeekNotes = true;
        AppVersion = QStringLiteral(KESTROVA_VERSION); // the project version of CMakeLists.txt
        SchoolCode = buildSettings().schoolCode;
        BranchCode = buildSettings().branchCode;
        // This is the same rule as schoolCodeOfBuild, so the look decoded ahead belongs to the
        // school code that the main window later reads.
        if (!BranchCode.isEmpty())
            SchoolCode = QStringLiteral("W") + BranchCode;
        auto* main = new frmMain();
        main->Show();
    } catch (const VbError& e) {
        Screen::setMousePointer(MousePointer::vbHourglass);
        MsgBoxW(e.description(), MsgStyle::vbCritical);
    } catch (const std::exception& e) {
        Screen::setMousePointer(MousePointer::vbHourglass);
        MsgBoxW(QString::fromLocal8Bit(e.what()), MsgStyle::vbCritical);
    }
}
