// The VLC player's packages, installed through the desktop's package installer.
#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/PackageInstaller.h"
#include "platform/ResumeNext.h"
#include "platform/RunOnce.h"
#include "platform/Shell.h"

#include <QPointer>

namespace {
// Whether a request is under way. Kept outside the window, which may be gone when the request ends.
bool settingUpVlc = false;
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
    // A run that comes while this one waits (a further click, or "是") is refused.
    const RunOnce once(settingUpVlc);
    if (once.refused())
        return;
    picDiskDownload->show();
    picDiskDownload->raise();
    if (!DoEvents())
        return;
    // The installer asks the student to confirm; the window goes on answering meanwhile, and may be
    // closed before the answer comes.
    const QPointer<frmMain> self(this);
    const PackageInstaller::Outcome outcome = PackageInstaller::Install(buildSettings().vlcPackages, this);
    if (!self || !IsLoaded())
        return;
    // Installed: the next player start finds the library. Otherwise the panel stays, with the link to
    // the page that tells how to install the player by hand and its address.
    if (outcome.installed)
        picDiskDownload->hide();
}
