// The VLC player's packages, installed through the desktop's package installer.
#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/PackageInstaller.h"
#include "platform/ResumeNext.h"
#include "platform/Shell.h"

#include <QPointer>

namespace {
// The window whose request is under way: none once the answer has come or the window has gone.
QPointer<frmMain> settingUpVlc;
} // namespace

void frmMain::imgDiskVLC_Click() {
    picDiskDownload->show();
    picDiskDownload->raise();
    if (!DoEvents())
        return;
    TimerVLC->setEnabled(true);
}

void frmMain::TimerVLC_Timer() {
    TimerVLC->setEnabled(false);
    DownloadAndRunVlcSetup();
}

void frmMain::picDiskVLCSetupOK_Click() {
    picDiskVLCSetup->hide();
    DownloadAndRunVlcSetup();
}

void frmMain::lblDiskVLCSetupOK_Click() {
    picDiskVLCSetupOK_Click();
}

void frmMain::picDiskVLCSetupCancel_Click() {
    picDiskVLCSetup->hide();
}

void frmMain::lblDiskVLCSetupCancel_Click() {
    picDiskVLCSetupCancel_Click();
}

void frmMain::blbDownLoadVLC1_Click() {
    Shell::Open(QUrl(buildSettings().vlcInstallHelpUrl));
    picDiskDownload->hide();
}

void frmMain::DownloadAndRunVlcSetup() {
    // A run that comes while the request waits (a further click, or "是") is refused.
    if (settingUpVlc)
        return;
    picDiskDownload->show();
    picDiskDownload->raise();
    if (!DoEvents())
        return;
    // The installer asks the student to confirm; the window goes on answering meanwhile, and may be
    // closed before the answer comes, which then goes nowhere.
    settingUpVlc = this;
    PackageInstaller::Install(buildSettings().vlcPackages, this, [this](const PackageInstaller::Outcome& outcome) {
        settingUpVlc = nullptr;
        if (!IsLoaded())
            return;
        // Installed: the next player start finds the library. Otherwise the panel stays, with the link
        // to the page that tells how to install the player by hand and its address.
        if (outcome.installed)
            picDiskDownload->hide();
    });
}
