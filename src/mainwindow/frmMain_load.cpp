// The main window's load and the tenant settings.
#include "mainwindow/TenantTable.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmTemp.h"
#include "platform/BuildSettings.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "playback/frmWater.h"
#include "service/mShortCut.h"
#include "startup/Module1.h"

using namespace Module1;

void frmMain::Form_Load() {
    TenantRow = &TenantTable::serverRow(SchoolCode);
    try {
        if (TenantRow->desktopShortcut)
            CreateShortcutOnce();
        Screen::setMousePointer(MousePointer::vbHourglass);
        try {
            lblVersion->setCaption(QStringLiteral("版本: ") + AppVersion);
        } catch (...) {
        }
        Forms::use<frmTemp>();
        ApplyTenantSettings();
        picLogin->show();
        // The class panel and its week rows are made hidden, with the rows, when first reached.
        if (hiddenPanels_.made()) {
            picClass->hide();
            CreateWeekRows();
        }
        Forms::use<frmWater>();
        Screen::setMousePointer(MousePointer::vbDefault);
    } catch (const VbError& e) {
        Screen::setMousePointer(MousePointer::vbDefault);
        MsgBoxW(QStringLiteral(":") + e.description(), MsgStyle::vbCritical);
        Program::End();
    } catch (const std::exception& e) {
        Screen::setMousePointer(MousePointer::vbDefault);
        MsgBoxW(QStringLiteral(":") + QString::fromLocal8Bit(e.what()), MsgStyle::vbCritical);
        Program::End();
    }
}

// The desktop shortcut, made once per user: a flag in the settings store says that it was tried.
// Nothing of it may end the start: a store that cannot be read leaves the shortcut alone (whether it
// was made before cannot be told), and a store that cannot be written leaves the flag unset.
void frmMain::CreateShortcutOnce() {
    QString flag;
    try {
        flag = GetSetting(QStringLiteral("Vorlix"), QStringLiteral("frmMain"), QStringLiteral("ShortCut"),
                          QStringLiteral("0"));
    } catch (const VbError& e) {
        ReportSettingsError(e.description());
        return;
    }
    if (flag != QLatin1String("0"))
        return;
    try {
        mShortCut::CreateDesktopShortcut(TenantRow->desktopShortcut->forCaption(lblChinese->Caption()));
    } catch (...) {
    }
    try {
        SaveSetting(QStringLiteral("Vorlix"), QStringLiteral("frmMain"), QStringLiteral("ShortCut"),
                    QStringLiteral("1"));
    } catch (const VbError& e) {
        ReportSettingsError(e.description());
    }
}

void frmMain::ApplyTenantSettings() {
    MediaHost = buildSettings().mediaHost;

    StudentNoLength = 6;

    const TenantTable::ServerRow& row = *TenantRow;
    // A build for a demo or test server names its address; otherwise the school's own address.
    ServerHost = buildSettings().schoolServerHost.isEmpty() ? row.serverHost : buildSettings().schoolServerHost;
    if (!row.exeName.isEmpty())
        TenantExeName = row.exeName;
    StudentNoLength = row.studentNoLength;
    if (hiddenPanels_.made())
        applyTenantToPanels();

    const TenantTable::TitleRow title = TenantTable::titleRow(SchoolCode);
    setWindowTitle(title.windowTitle);
    lblStatusName->setCaption(title.statusText);
    ContactText = title.contactText;
}

// The school's row on the panels that the login panel does not show: whether the filter is
// offered, and the notes of the two-device panel and of the points prompt.
void frmMain::applyTenantToPanels() {
    imgShowOK->show();
    chkShowOK->show();
    lblDeviceError2->setCaption(TenantTable::defaultDeviceNote);
    lblPointPS1->setCaption(TenantTable::defaultPointNote1);
    lblPointPS2a->setCaption(TenantTable::defaultPointNote2a);
    lblPointPS2b->setCaption(TenantTable::defaultPointNote2b);

    const TenantTable::ServerRow& row = TenantTable::serverRow(SchoolCode);
    if (!row.filterOffered) {
        imgShowOK->hide();
        chkShowOK->hide();
    }
    if (row.deviceNote)
        lblDeviceError2->setCaption(*row.deviceNote);
    if (row.pointNote1)
        lblPointPS1->setCaption(*row.pointNote1);
    if (row.pointNote2a)
        lblPointPS2a->setCaption(*row.pointNote2a);
    if (row.pointNote2b)
        lblPointPS2b->setCaption(*row.pointNote2b);
}
