#include "startup/Module1.h"

#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"

#include <QCoreApplication>

namespace Module1 {

void Main() {
    try {
        ServerCheckEnabled = true;
        ShowWeekNotes = true;
        AppVersion = QStringLiteral("1.3.5");
        SchoolCode = buildSettings().schoolCode;
        BranchCode = buildSettings().branchCode;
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

void WaitSeconds(float seconds) {
    const float start = SecondsSinceMidnight();
    for (;;) {
        const float now = SecondsSinceMidnight();
        const float elapsed = now - start;
        if (elapsed > seconds)
            return;
        if (now < start) // midnight has passed
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool IsFormLoaded(const QString& name) {
    for (const Form* f : Forms::loaded())
        if (f->Name() == name)
            return true;
    return false;
}

} // namespace Module1
